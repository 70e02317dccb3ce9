#pragma once

#include <suvo/DataObject.hpp>
#include <suvo/IImageIO.hpp>

#include <cstddef>

namespace suvo {

/// An n-dimensional image.
///
/// The buffer is owned when `m_manageItsBuffer` is set, and must then come from `new char[]`. Only
/// manageItsBuffer() and FromSuvoImage() change that flag. A buffer that the image allocates while it is
/// cleared is orphaned: the image does not release it, and FromSuvoImage() gives it to the host, which
/// takes an owned one too. Any other buffer is borrowed, and its owner releases it.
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

    enum class BufferState { Owned, Borrowed, Orphaned };

    /// Also says that a buffer that the image does not own is borrowed.
    void manageItsBuffer(bool owns)
    {
        m_manageItsBuffer = owns;
        m_orphaned = false;
    }
    bool getManageItsBuffer() const { return m_manageItsBuffer; }
    BufferState getBufferState() const;
    /// For FromSuvoImage(): another object owns the buffer now.
    void lendBuffer() const
    {
        m_manageItsBuffer = false;
        m_orphaned = false;
    }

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
    /// Allocates the buffer for the current type and pixel count.
    void newBuffer(std::size_t bytes);

    // The image allocated the buffer while it did not manage it.
    mutable bool m_orphaned = false;
    mutable bool m_restoring = false;
};

} // namespace suvo
