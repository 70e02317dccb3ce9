#pragma once

#include <dbkro/wrappers/ImageWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <kro/ProcessObject.hpp>

/// The fields that travel alike for an operator and for a pipeline.
namespace dbkro::detail {

/// Stands for an output port without image. A null item would not be written at all, and the images
/// after it would arrive on other ports.
inline ns1__WSImage* blankImage()
{
    static ns1__WSImage blank;
    return &blank;
}

inline bool isBlank(const ns1__WSImage* image)
{
    return !image || !(image->FileName || image->PixelType || image->Origin || image->Spacing ||
                       image->BufferBegin || image->BufferSize);
}

template <class Record>
void writeOperator(kro::ProcessObject& op, Built<Record>& record)
{
    record.OperatorName = &op.operatorName;
    record.InputPortsNumber = static_cast<int>(op.inputPortsNumber);
    record.OutputPortsNumber = static_cast<int>(op.outputPortsNumber);
    record.TreatementIndex = op.index;
    record.IsUptodate = op.upToDate;
    if (op.roiImage)
        record.RoiImage = record.own(ImageWrapper::getWSROIImage(op.roiImage));
    if (op.outputPortsNumber != 0)
        record.OutputImages = record.own(new ns1__ArrayOfWSImage);
    for (std::size_t port = 0; port < op.outputPortsNumber; ++port) {
        kro::Image* image = port < op.outputImages.size() ? op.outputImages[port] : nullptr;
        record.OutputImages->items.push_back(image ? record.own(ImageWrapper::getWSImage(image))
                                                   : blankImage());
    }
    setParameters(record, op);
}

inline void readOperator(const ns1__WSProcessObject& record, kro::ProcessObject& op)
{
    op.operatorName = text(record.OperatorName);
    op.inputPortsNumber = record.InputPortsNumber;
    op.index = static_cast<unsigned short>(record.TreatementIndex);
    if (record.RoiImage)
        op.roiImage = ImageWrapper::getKROImageFile(record.RoiImage);
    ParamWrapper::setKROParam(record.ParamElements, &op);
}

} // namespace dbkro::detail
