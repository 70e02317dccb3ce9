#include <dbkro/wrappers/FrameWrapper.hpp>
#include <dbkro/wrappers/ParamWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>

namespace dbkro {

using detail::build;
using detail::text;

ns1__WSFrame* FrameWrapper::getWSFrame(kro::CFrame* frame)
{
    auto record = build<ns1__WSFrame>();
    record->FullPath = &frame->fullPath;
    record->LittleEndian = frame->littleEndian;
    record->PositionX = frame->positionX;
    record->PositionY = frame->positionY;
    record->PositionZ = frame->positionZ;
    detail::setParameters(*record, *frame);
    return record.release();
}

kro::CFrame* FrameWrapper::getKROFrame(ns1__WSFrame* record, kro::CAcquisition* acquisition)
{
    detail::UnfoldingBudget::charge(sizeof(kro::CFrame));
    auto frame =
        std::make_unique<kro::CFrame>(record->LittleEndian != 0, text(record->FullPath), acquisition);
    frame->positionX = record->PositionX;
    frame->positionY = record->PositionY;
    frame->positionZ = record->PositionZ;
    ParamWrapper::setKROParam(record->ParamElements, frame.get());
    return frame.release();
}

} // namespace dbkro
