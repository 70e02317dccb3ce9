#include <kro/CAcquisition.hpp>

#include <memory>

namespace kro {

CAcquisition::CAcquisition(unsigned int acquisitionIndex, const std::string& date, CStudy* parent,
                           const std::string& imageType, const std::string& uid)
    : acquisitionIndex(acquisitionIndex), imageType(imageType), date(date), uid(uid), parent(parent)
{
    reconstructions.reserve(20);
    auto mainImage = std::make_unique<Image>();
    mainImage->path = "unknown";
    image = mainImage.release();
}

CAcquisition::~CAcquisition()
{
    for (; !frames.empty(); frames.pop_front())
        delete frames.front();
    for (; !reconstructions.empty(); reconstructions.pop_back())
        delete reconstructions.back();
    delete image;
    delete structAnat;
    delete pipeline;
}

} // namespace kro
