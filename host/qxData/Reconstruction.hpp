#pragma once

#include <qxData/Image.hpp>
#include <qxData/Material.hpp>
#include <qxData/Object.hpp>

#include <boost/filesystem/path.hpp>
#include <boost/make_shared.hpp>

#include <string>

namespace data {

/// A reconstructed organ. It always has a material; its image is optional.
class Reconstruction : public Object {
public:
    bool getIsVisible() const { return m_isVisible; }
    void setIsVisible(bool value) { m_isVisible = value; }
    const std::string& getCRefReconstructionFormat() const { return m_reconstructionFormat; }
    void setCRefReconstructionFormat(const std::string& value) { m_reconstructionFormat = value; }
    const std::string& getCRefOrganName() const { return m_organName; }
    void setCRefOrganName(const std::string& value) { m_organName = value; }
    const std::string& getCRefStructureType() const { return m_structureType; }
    void setCRefStructureType(const std::string& value) { m_structureType = value; }
    bool getIsClosed() const { return m_isClosed; }
    void setIsClosed(bool value) { m_isClosed = value; }
    bool getIsAutomatic() const { return m_isAutomatic; }
    void setIsAutomatic(bool value) { m_isAutomatic = value; }
    double getAvgVolume() const { return m_avgVolume; }
    void setAvgVolume(double value) { m_avgVolume = value; }
    double getVolStdDeviation() const { return m_volStdDeviation; }
    void setVolStdDeviation(double value) { m_volStdDeviation = value; }
    double getVolPctConfidence() const { return m_volPctConfidence; }
    void setVolPctConfidence(double value) { m_volPctConfidence = value; }
    const std::string& getCRefReconstructionTime() const { return m_reconstructionTime; }
    void setCRefReconstructionTime(const std::string& value) { m_reconstructionTime = value; }
    bool getMaskGenerated() const { return m_maskGenerated; }
    void setMaskGenerated(bool value) { m_maskGenerated = value; }
    unsigned char getLevel() const { return m_level; }
    void setLevel(unsigned char value) { m_level = value; }
    unsigned short getLabel() const { return m_label; }
    void setLabel(unsigned short value) { m_label = value; }
    bool getGenerated3D() const { return m_generated3D; }
    void setGenerated3D(bool value) { m_generated3D = value; }
    const std::string& getCRefType3D() const { return m_type3D; }
    void setCRefType3D(const std::string& value) { m_type3D = value; }
    const boost::filesystem::path& getCRefPath() const { return m_path; }
    void setCRefPath(const boost::filesystem::path& value) { m_path = value; }
    int getDbID() const { return m_dbID; }
    void setDbID(int value) { m_dbID = value; }
    boost::shared_ptr<Image> getImage() const { return m_image; }
    void setImage(boost::shared_ptr<Image> value) { m_image = std::move(value); }

    boost::shared_ptr<Material> getMaterial() { return m_material; }
    boost::shared_ptr<const Material> getMaterial() const { return m_material; }

private:
    bool m_isVisible = false;
    std::string m_reconstructionFormat;
    std::string m_organName;
    std::string m_structureType;
    bool m_isClosed = false;
    bool m_isAutomatic = false;
    double m_avgVolume = 0;
    double m_volStdDeviation = 0;
    double m_volPctConfidence = 0;
    std::string m_reconstructionTime;
    bool m_maskGenerated = false;
    unsigned char m_level = 0;
    unsigned short m_label = 0;
    bool m_generated3D = false;
    std::string m_type3D;
    boost::filesystem::path m_path;
    int m_dbID = -1;
    boost::shared_ptr<Image> m_image;
    boost::shared_ptr<Material> m_material = boost::make_shared<Material>();
};

} // namespace data
