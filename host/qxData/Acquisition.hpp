/*
 * Holds the description of one acquisition in memory: its format and geometry, its identifiers,
 * the dates of its exchanges, the patient's measures, two images and a list of reconstructions. It
 * is a plain store, in which each setter replaces one field and touches no other, so values that
 * depend on each other must be kept in step by the caller. Nothing here loads, converts or checks
 * a value. The images are shared with whoever else holds them, while the texts and dates are the
 * object's own and are lent out by reference.
 */
#pragma once

#include <qxData/Image.hpp>
#include <qxData/Object.hpp>

#include <boost/date_time/posix_time/ptime.hpp>

#include <string>

namespace data {

/// An acquisition and its reconstructions. Both of its images are optional.
class Acquisition : public Object {
public:
    unsigned char getBitsPerPixel() const { return m_bitsPerPixel; }
    // The parameter is one byte, so a wider integer is reduced modulo 256 on the way in: 16 is
    // kept as 16, but 256 arrives as 0.
    void setBitsPerPixel(unsigned char value) { m_bitsPerPixel = value; }
    float getSliceThickness() const { return m_sliceThickness; }
    void setSliceThickness(float value) { m_sliceThickness = value; }
    // A number held in a byte, not a character: convert it to int before streaming it, or the
    // stream writes the character with that code.
    unsigned char getAxe() const { return m_axe; }
    void setAxe(unsigned char value) { m_axe = value; }
    bool getUnsignedFlag() const { return m_unsignedFlag; }
    void setUnsignedFlag(bool value) { m_unsignedFlag = value; }
    unsigned int getAcquisitionIndex() const { return m_acquisitionIndex; }
    void setAcquisitionIndex(unsigned int value) { m_acquisitionIndex = value; }
    // This getter, like the others that return a const reference, lends the member itself: the
    // reference follows later calls of the setter and dies with the acquisition. Copy the value to
    // keep it longer.
    const std::string& getCRefImageType() const { return m_imageType; }
    void setCRefImageType(const std::string& value) { m_imageType = value; }
    const std::string& getCRefImageFormat() const { return m_imageFormat; }
    void setCRefImageFormat(const std::string& value) { m_imageFormat = value; }
    const boost::posix_time::ptime& getCRefCreationDate() const { return m_creationDate; }
    void setCRefCreationDate(const boost::posix_time::ptime& value) { m_creationDate = value; }
    bool getIsMain() const { return m_isMain; }
    void setIsMain(bool value) { m_isMain = value; }
    bool getIsNormalDir() const { return m_isNormalDir; }
    void setIsNormalDir(bool value) { m_isNormalDir = value; }
    const std::string& getCRefUID() const { return m_uid; }
    void setCRefUID(const std::string& value) { m_uid = value; }
    // Signed, unlike the two identifiers that follow, since its initial value is negative.
    int getDbID() const { return m_dbID; }
    void setDbID(int value) { m_dbID = value; }
    unsigned int getLaboID() const { return m_laboID; }
    void setLaboID(unsigned int value) { m_laboID = value; }
    unsigned int getNetID() const { return m_netID; }
    void setNetID(unsigned int value) { m_netID = value; }
    const boost::posix_time::ptime& getCRefDateSendToLaboAt() const { return m_dateSendToLaboAt; }
    void setCRefDateSendToLaboAt(const boost::posix_time::ptime& value) { m_dateSendToLaboAt = value; }
    const boost::posix_time::ptime& getCRefDateReceiveFromLaboAt() const { return m_dateReceiveFromLaboAt; }
    void setCRefDateReceiveFromLaboAt(const boost::posix_time::ptime& value)
    {
        m_dateReceiveFromLaboAt = value;
    }
    const boost::posix_time::ptime& getCRefDateSendToBDDAt() const { return m_dateSendToBDDAt; }
    void setCRefDateSendToBDDAt(const boost::posix_time::ptime& value) { m_dateSendToBDDAt = value; }
    const boost::posix_time::ptime& getCRefDateDisponibilityAt() const { return m_dateDisponibilityAt; }
    void setCRefDateDisponibilityAt(const boost::posix_time::ptime& value) { m_dateDisponibilityAt = value; }
    double getPatientSize() const { return m_patientSize; }
    void setPatientSize(double value) { m_patientSize = value; }
    double getPatientWeight() const { return m_patientWeight; }
    void setPatientWeight(double value) { m_patientWeight = value; }
    double getRadiations() const { return m_radiations; }
    void setRadiations(double value) { m_radiations = value; }
    const std::string& getCRefMedicalPrinter() const { return m_medicalPrinter; }
    void setCRefMedicalPrinter(const std::string& value) { m_medicalPrinter = value; }
    const std::string& getCRefMedicalPrinterCorp() const { return m_medicalPrinterCorp; }
    void setCRefMedicalPrinterCorp(const std::string& value) { m_medicalPrinterCorp = value; }
    const std::string& getCRefPatientPosition() const { return m_patientPosition; }
    void setCRefPatientPosition(const std::string& value) { m_patientPosition = value; }
    // Returns a new owner of the same image, not a copy of the pixels: a change made through it
    // shows to every holder, and the image outlives the acquisition while the caller keeps the
    // pointer. Test it for null before use.
    boost::shared_ptr<Image> getImage() const { return m_image; }
    // Passing null removes the image. The previous one is freed only if no one else holds it.
    void setImage(boost::shared_ptr<Image> value) { m_image = std::move(value); }
    boost::shared_ptr<Image> getStructAnat() const { return m_structAnat; }
    void setStructAnat(boost::shared_ptr<Image> value) { m_structAnat = std::move(value); }

    // The range is built from the list's begin and end at the time of the call, without copying
    // the children. Ask for a new one after addReconstruction() and do not use it once the
    // acquisition is gone. With no reconstruction, begin equals end.
    qxTools::ObjectRange getReconstructions() const
    {
        return {m_reconstructions.begin(), m_reconstructions.end()};
    }
    // Takes the base type, so the compiler does not check that the child is a reconstruction.
    // Children are appended in call order, and neither null nor a repeated child is filtered out.
    void addReconstruction(boost::shared_ptr<qxTools::Object> child)
    {
        m_reconstructions.push_back(std::move(child));
    }

private:
    unsigned char m_bitsPerPixel = 0;
    float m_sliceThickness = 0;
    unsigned char m_axe = 0;
    bool m_unsignedFlag = false;
    unsigned int m_acquisitionIndex = 0;
    std::string m_imageType;
    std::string m_imageFormat;
    // A default ptime is not_a_date_time, so a date that was never set can be told from a real one
    // with is_not_a_date_time(). The same holds for the four dates below.
    boost::posix_time::ptime m_creationDate;
    bool m_isMain = false;
    bool m_isNormalDir = false;
    std::string m_uid;
    // Starts at -1, which differs from 0, the initial value of the other identifiers.
    int m_dbID = -1;
    unsigned int m_laboID = 0;
    unsigned int m_netID = 0;
    boost::posix_time::ptime m_dateSendToLaboAt;
    boost::posix_time::ptime m_dateReceiveFromLaboAt;
    boost::posix_time::ptime m_dateSendToBDDAt;
    boost::posix_time::ptime m_dateDisponibilityAt;
    double m_patientSize = 0;
    double m_patientWeight = 0;
    double m_radiations = 0;
    std::string m_medicalPrinter;
    std::string m_medicalPrinterCorp;
    std::string m_patientPosition;
    // Both image pointers start null.
    boost::shared_ptr<Image> m_image;
    boost::shared_ptr<Image> m_structAnat;
    qxTools::ObjectList m_reconstructions;
};

} // namespace data
