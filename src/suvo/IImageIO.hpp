#pragma once

namespace suvo {

class ImageObject;

/// The strategy by which one image leaves memory and comes back.
class IImageIO {
public:
    /// The image is not owned; it holds the strategy.
    explicit IImageIO(ImageObject* image) : m_image(image) {}
    virtual ~IImageIO() = default;

    /// Brings the image back to a valid state. It may use the image's accessors meanwhile.
    /// ImageObject::restore(type, region, buffer) resets spacing and origin, so set them afterwards.
    virtual void restore() = 0;
    virtual void dump() = 0;
    virtual bool isDumped() = 0;

    /// The lock is for strategies and their users; the library does not read it.
    virtual void setLock(bool locked) { m_locked = locked; }
    virtual bool isLocked() { return m_locked; }

protected:
    ImageObject* m_image;
    bool m_locked = false;
};

} // namespace suvo
