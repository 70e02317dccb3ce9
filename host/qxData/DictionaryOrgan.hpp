/*
 * Describes one organ of a dictionary: its names, the groups that it belongs to, its display
 * colour and files, and the figures used for its volume, segmentation and mechanics. Every field
 * is set and read on its own, and no setter derives or checks another field. Code that fills an
 * organ must therefore set each value that it needs, since an unset number reads as 0 and an unset
 * text or path as empty.
 */
#pragma once

#include <qxData/Object.hpp>

#include <boost/filesystem/path.hpp>

#include <string>
#include <vector>

namespace data {

// The getters that return a const reference give access to the member, without a copy. Such a
// reference is valid only as long as the organ, and shows what a later setter stores.
class DictionaryOrgan : public Object {
public:
    const std::string& getCRefStructureType() const { return m_structureType; }
    void setCRefStructureType(const std::string& value) { m_structureType = value; }
    const std::string& getCRefSALabel() const { return m_saLabel; }
    void setCRefSALabel(const std::string& value) { m_saLabel = value; }
    const std::vector<std::string>& getCRefBelongsTo() const { return m_belongsTo; }
    // Replaces the whole list. To add one entry, copy the current list, append to the copy and set
    // it back.
    void setCRefBelongsTo(const std::vector<std::string>& value) { m_belongsTo = value; }
    bool getIsMedicalStructure() const { return m_isMedicalStructure; }
    void setIsMedicalStructure(bool value) { m_isMedicalStructure = value; }
    // Kept apart from the four channels below: setting this number leaves them as they are, and
    // the reverse.
    unsigned int getAOColor() const { return m_aoColor; }
    void setAOColor(unsigned int value) { m_aoColor = value; }
    double getAvgVolume() const { return m_avgVolume; }
    // The average, the deviation and the number of exams are stored as given. Changing one does
    // not recompute the others.
    void setAvgVolume(double value) { m_avgVolume = value; }
    double getVolStdDeviation() const { return m_volStdDeviation; }
    void setVolStdDeviation(double value) { m_volStdDeviation = value; }
    unsigned int getNbExams() const { return m_nbExams; }
    void setNbExams(unsigned int value) { m_nbExams = value; }
    const std::string& getCRefPosition() const { return m_position; }
    void setCRefPosition(const std::string& value) { m_position = value; }
    const boost::filesystem::path& getCRefIconPath() const { return m_iconPath; }
    // Only the path is stored; no file is opened here, so a path to nothing is accepted too.
    void setCRefIconPath(const boost::filesystem::path& value) { m_iconPath = value; }
    double getRed() const { return m_red; }
    // Channels are doubles here but floats in Color, so copying one across rounds it: 0.1 becomes
    // the nearest float, while 0.5 stays exact.
    void setRed(double value) { m_red = value; }
    double getGreen() const { return m_green; }
    void setGreen(double value) { m_green = value; }
    double getBlue() const { return m_blue; }
    void setBlue(double value) { m_blue = value; }
    double getAlpha() const { return m_alpha; }
    void setAlpha(double value) { m_alpha = value; }
    const boost::filesystem::path& getCRefTexturePath() const { return m_texturePath; }
    void setCRefTexturePath(const boost::filesystem::path& value) { m_texturePath = value; }
    unsigned int getAvgTriangleNb() const { return m_avgTriangleNb; }
    void setAvgTriangleNb(unsigned int value) { m_avgTriangleNb = value; }
    double getSegMin() const { return m_segMin; }
    // The two bounds are set separately and their order is not compared, so setting 200 here and
    // 100 as the maximum keeps both as they are.
    void setSegMin(double value) { m_segMin = value; }
    double getSegMax() const { return m_segMax; }
    void setSegMax(double value) { m_segMax = value; }
    const std::string& getCRefModality() const { return m_modality; }
    void setCRefModality(const std::string& value) { m_modality = value; }
    double getSurfaceElasticity() const { return m_surfaceElasticity; }
    void setSurfaceElasticity(double value) { m_surfaceElasticity = value; }
    double getSurfaceRupture() const { return m_surfaceRupture; }
    void setSurfaceRupture(double value) { m_surfaceRupture = value; }
    double getInteriorRupture() const { return m_interiorRupture; }
    void setInteriorRupture(double value) { m_interiorRupture = value; }
    const std::string& getCRefComment() const { return m_comment; }
    void setCRefComment(const std::string& value) { m_comment = value; }

private:
    std::string m_structureType;
    std::string m_saLabel;
    std::vector<std::string> m_belongsTo;
    bool m_isMedicalStructure = false;
    unsigned int m_aoColor = 0;
    double m_avgVolume = 0;
    double m_volStdDeviation = 0;
    unsigned int m_nbExams = 0;
    std::string m_position;
    boost::filesystem::path m_iconPath;
    double m_red = 0;
    double m_green = 0;
    double m_blue = 0;
    // An organ whose colour was never set is black with an alpha of 0, whereas a new Color is
    // opaque white. Set alpha along with the other channels.
    double m_alpha = 0;
    boost::filesystem::path m_texturePath;
    unsigned int m_avgTriangleNb = 0;
    double m_segMin = 0;
    double m_segMax = 0;
    std::string m_modality;
    double m_surfaceElasticity = 0;
    double m_surfaceRupture = 0;
    double m_interiorRupture = 0;
    std::string m_comment;
};

} // namespace data
