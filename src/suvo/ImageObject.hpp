#pragma once

#include <suvo/DataObject.hpp>
#include <suvo/IImageIO.hpp>

namespace suvo {

/// An n-dimensional image.
///
/// The buffer is owned when `m_manageItsBuffer` is set, and must then come from `new char[]`. Only
/// manageItsBuffer() changes that flag: a buffer that the image allocates while it is cleared belongs to
/// nobody until it is set again.
///
/// A region of more than 2^32 - 1 pixels is refused with std::overflow_error and changes nothing.
class ImageObject : public DataObject {
public:
    static constexpr const char* TypeName = "ImageObject";

    ImageObject();
    ~ImageObject() override;

    // These accessors first bring a dumped image back. A missing axis throws std::out_of_range.
    unsigned int getDimension() const;
    PixelType::Type getPointType() const override;
    unsigned int getPixelNumber() const;
    const Box& getBufferedRegion() const override;
    void* getBuffer();
    const void* getBuffer() const;
    const double* getSpacing() const;
    const double* getOrigin() const;
    double getSpacing(unsigned int axis) const;
    double getOrigin(unsigned int axis) const;
    void setSpacing(unsigned int axis, double value);
    void setOrigin(unsigned int axis, double value);

    void manageItsBuffer(bool owns) { m_manageItsBuffer = owns; }
    bool getManageItsBuffer() const { return m_manageItsBuffer; }

    boost::shared_ptr<IImageIO> getImageIO() const { return m_imageIO; }
    /// Neither dumps nor restores. Throws std::invalid_argument for an empty pointer.
    void setImageIO(boost::shared_ptr<IImageIO> imageIO);
    void restore() const;
    void dump();

    /// Empties the image. The buffered region and the ownership flag stay.
    void initialize();
    /// Gives the image an uninitialised buffer, spacing 1 and origin 0.
    void Allocate(PixelType::Type type, Box region);
    /// Takes `buffer` in place of the former one, which is released if owned. Spacing is 1 and origin 0.
    void reDefine(PixelType::Type type, Box region, void* buffer);
    /// As reDefine(), for a strategy that brings an image back: the former buffer is just forgotten.
    void restore(PixelType::Type type, Box region, void* buffer);
    /// Deep copy. A buffer of the same pixel count and type is overwritten in place, even a borrowed one.
    /// Throws std::invalid_argument when `source` is no image, or one whose content was released.
    void import(const DataObject* source, ProcessObject* generator);

    // The steps of the above, for code that fills the fields itself.
    unsigned int computePixelNumber();
    void AllocateInformationBuffers();
    void ReleaseInformationBuffers();
    /// Does not release the former buffer.
    void AllocateDataBuffer();
    /// Does nothing to a borrowed buffer.
    void ReleaseDataBuffer();

    /// Leaves a dumped image dumped.
    void print() const override;

    Box m_bufferedRegion;
    PixelType::Type m_pixelType = PixelType::UNKNOWN;
    unsigned int m_dimension = 0;
    void* m_buffer = nullptr;
    /// Owned, as is `m_origin`: null, or `m_dimension` elements.
    double* m_spacing = nullptr;
    double* m_origin = nullptr;
    unsigned int m_pixelNumber = 0;
    boost::shared_ptr<IImageIO> m_imageIO;
    /// Mutable because a constant image can hand its buffer over to the host.
    mutable bool m_manageItsBuffer = true;

private:
    double& onAxis(double* ImageObject::*values, unsigned int axis) const;

    mutable bool m_restoring = false;
};

} // namespace suvo
