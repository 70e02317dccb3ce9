#include <dbkro/dbkroException.hpp>
#include <dbkro/wrappers/ImageWrapper.hpp>
#include <dbkro/wrappers/ParamWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <dbkro/wrappers/detail/readImage.hpp>

#include <limits>
#include <type_traits>

namespace dbkro {

using detail::build;
using detail::text;

namespace {

template <class Record>
Record* describe(kro::Image& image)
{
    auto record = build<Record>();
    const auto listOf = [&](const auto& axes) {
        auto* list = record->own(new ns1__ArrayOfDouble);
        list->items.assign(std::begin(axes), std::end(axes));
        return list;
    };
    record->FileName = &image.path;
    record->PixelType = &image.pixelType;
    record->Origin = listOf(image.origin);
    record->Spacing = listOf(image.spacing);
    record->BufferBegin = listOf(image.bufferBegin);
    record->BufferSize = listOf(image.bufferSize);
    detail::setParameters(*record, image);
    return record.release();
}

template <class Number>
void readAxes(const ns1__ArrayOfDouble* list, const char* name, Number (&axes)[3])
{
    for (std::size_t axis = 0; list && axis < 3 && axis < list->items.size(); ++axis) {
        const double value = list->items[axis];
        if constexpr (std::is_integral_v<Number>) {
            using Limits = std::numeric_limits<Number>;
            // Written so that a NaN fails it.
            if (!(value > Limits::min() - 1.0 && value < Limits::max() + 1.0))
                throw dbkroException(std::string("image re\347ue invalide : ") + name + " hors limites");
        }
        axes[axis] = static_cast<Number>(value);
    }
}

} // namespace

ns1__WSImage* ImageWrapper::getWSImage(kro::Image* image)
{
    return describe<ns1__WSImage>(*image);
}

ns1__WSROIImage* ImageWrapper::getWSROIImage(kro::Image* image)
{
    return describe<ns1__WSROIImage>(*image);
}

void detail::readImage(const ns1__WSImage& record, kro::Image& image)
{
    image.path = text(record.FileName);
    image.pixelType = text(record.PixelType);
    readAxes(record.Origin, "Origin", image.origin);
    readAxes(record.Spacing, "Spacing", image.spacing);
    readAxes(record.BufferBegin, "BufferBegin", image.bufferBegin);
    readAxes(record.BufferSize, "BufferSize", image.bufferSize);
}

kro::Image* ImageWrapper::getKROImage(ns1__WSImage* record)
{
    auto image = std::make_unique<kro::Image>();
    detail::readImage(*record, *image);
    return image.release();
}

kro::Image* ImageWrapper::getKROImageFile(ns1__WSImage* record)
{
    detail::UnfoldingBudget::charge(sizeof(kro::Image));
    auto image = std::make_unique<kro::Image>();
    image->path = text(record->FileName);
    image->pixelType = text(record->PixelType);
    return image.release();
}

} // namespace dbkro
