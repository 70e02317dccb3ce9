#pragma once

#include <qxData/Object.hpp>
#include <qxTools/DynamicType.hpp>

#include <boost/filesystem/path.hpp>

#include <vector>

namespace data {

/// An image of any dimension, whose first axis varies fastest in the buffer.
class Image : public Object {
public:
    Image() = default;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    ~Image() override;

    unsigned char getDimension() const { return m_dimension; }
    void setDimension(unsigned char value) { m_dimension = value; }
    qxTools::DynamicType getPixelType() const { return m_pixelType; }
    void setPixelType(qxTools::DynamicType value) { m_pixelType = std::move(value); }
    const std::vector<double>& getCRefOrigin() const { return m_origin; }
    void setCRefOrigin(const std::vector<double>& value) { m_origin = value; }
    const std::vector<double>& getCRefSpacing() const { return m_spacing; }
    void setCRefSpacing(const std::vector<double>& value) { m_spacing = value; }
    const std::vector<int>& getCRefSize() const { return m_size; }
    void setCRefSize(const std::vector<int>& value) { m_size = value; }
    const boost::filesystem::path& getCRefFilename() const { return m_filename; }
    void setCRefFilename(const boost::filesystem::path& value) { m_filename = value; }
    double getWindowCenter() const { return m_windowCenter; }
    void setWindowCenter(double value) { m_windowCenter = value; }
    double getWindowWidth() const { return m_windowWidth; }
    void setWindowWidth(double value) { m_windowWidth = value; }
    double getRescaleIntercept() const { return m_rescaleIntercept; }
    void setRescaleIntercept(double value) { m_rescaleIntercept = value; }

    /// True (the default) when the image owns its buffer, which must then come from `new char[]`.
    bool getManagesBuff() const { return m_managesBuff; }
    void setManagesBuff(bool value) { m_managesBuff = value; }

    void* getBuffer() const { return m_buffer; }
    /// Frees the former buffer when it is another one and the image owns it. The ownership flag stays.
    void setBuffer(void* buffer);

private:
    unsigned char m_dimension = 0;
    qxTools::DynamicType m_pixelType;
    std::vector<double> m_origin;
    std::vector<double> m_spacing;
    std::vector<int> m_size;
    boost::filesystem::path m_filename;
    double m_windowCenter = 0;
    double m_windowWidth = 0;
    double m_rescaleIntercept = 0;
    bool m_managesBuff = true;
    void* m_buffer = nullptr;
};

} // namespace data
