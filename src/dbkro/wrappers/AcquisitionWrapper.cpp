#include <dbkro/wrappers/AcquisitionWrapper.hpp>
#include <dbkro/wrappers/FrameWrapper.hpp>
#include <dbkro/wrappers/ImageWrapper.hpp>
#include <dbkro/wrappers/ParamWrapper.hpp>
#include <dbkro/wrappers/PipelineWrapper.hpp>
#include <dbkro/wrappers/ReconstructionWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <dbkro/wrappers/detail/readImage.hpp>
#include <kro/adopt.hpp>
#include <qxTools/dateAndTime.hpp>

#include <boost/date_time/posix_time/conversion.hpp>
#include <locale>
#include <sstream>

namespace dbkro {

using detail::build;
using detail::items;
using detail::text;

ns1__WSAcquisition* AcquisitionWrapper::getWSAcquisition(kro::CAcquisition* acquisition,
                                                         ns1__WSPatient* patient)
{
    auto record = build<ns1__WSAcquisition>();
    record->ObjectID = detail::identifier(acquisition->dbID);
    record->UID = &acquisition->uid;
    record->AcquisitionIndex = static_cast<int>(acquisition->acquisitionIndex);
    record->Axe = acquisition->axe;
    record->BitsPerPixel = kro::bitsPerPixel(acquisition->image);
    record->Date = &acquisition->date;
    record->ImageFormat = &acquisition->imageFormat;
    record->ImageType = &acquisition->imageType;
    record->IsMain = acquisition->isMain;
    record->IsNormalDir = acquisition->isNormalDir;
    record->LaboID = acquisition->laboID;
    record->NetID = acquisition->netID;
    record->PatientSize = acquisition->patientSize;
    record->PatientWeight = acquisition->patientWeight;
    record->PatientPosition = &acquisition->patientPosition;
    record->Radiations = acquisition->radiations;
    record->SliceThickness = acquisition->sliceThickness;
    record->Time = &acquisition->time;
    record->SendToLaboAt = convertDate(acquisition->sendToLaboAt);
    record->ReceiveFromLaboAt = convertDate(acquisition->receiveFromLaboAt);
    record->SendToBDDAt = convertDate(acquisition->sendToBDDAt);
    record->DisponibilityAt = convertDate(acquisition->disponibilityAt);
    if (acquisition->image)
        record->Image = record->own(ImageWrapper::getWSImage(acquisition->image));
    if (acquisition->structAnat)
        record->StructAnat = record->own(ImageWrapper::getWSImage(acquisition->structAnat));
    record->fill(record->Reconstructions, acquisition->reconstructions,
                 ReconstructionWrapper::getWSReconstruction, patient);
    record->fill(record->Frames, acquisition->frames, FrameWrapper::getWSFrame);
    if (acquisition->pipeline)
        record->Pipeline = record->own(PipelineWrapper::getWSPipeline(acquisition->pipeline));
    detail::setParameters(*record, *acquisition);
    return record.release();
}

kro::CAcquisition* AcquisitionWrapper::getKROAcquisition(ns1__WSAcquisition* record, kro::CStudy* study)
{
    detail::UnfoldingBudget::charge(sizeof(kro::CAcquisition));
    auto acquisition = std::make_unique<kro::CAcquisition>(
        text(record->Date), record->AcquisitionIndex, text(record->ImageType), text(record->ImageFormat),
        "noFilename", record->IsMain != 0, record->IsNormalDir != 0, 1, 1, 1,
        static_cast<float>(record->SliceThickness), record->LaboID, study);
    acquisition->uid = text(record->UID);
    acquisition->netID = record->NetID;
    acquisition->dbID = detail::identifier(record->ObjectID);
    acquisition->time = text(record->Time);
    for (ns1__WSReconstruction* reconstruction : items(record->Reconstructions))
        kro::adopt(acquisition->reconstructions,
                   ReconstructionWrapper::getKROReconstruction(reconstruction, acquisition.get()));
    for (ns1__WSFrame* frame : items(record->Frames))
        kro::adopt(acquisition->frames, FrameWrapper::getKROFrame(frame, acquisition.get()));
    if (record->Pipeline)
        acquisition->pipeline = PipelineWrapper::getKROPipeline(record->Pipeline);
    // Into the image that the acquisition was made with: a list of thousands would otherwise allocate, and
    // free, one more image for each acquisition.
    if (record->Image)
        detail::readImage(*record->Image, *acquisition->image);
    else
        acquisition->image->pixelType.clear();
    if (record->StructAnat)
        acquisition->structAnat = ImageWrapper::getKROImage(record->StructAnat);
    ParamWrapper::setKROParam(record->ParamElements, acquisition.get());
    return acquisition.release();
}

time_t convertDate(std::string date)
{
    std::tm fields{};
    const boost::posix_time::ptime hostTime = qxTools::strToBoostDateAndTime(date, "000000");
    if (!hostTime.is_special() && qxTools::getDateInXsdFormat(hostTime) == date) {
        fields = boost::posix_time::to_tm(hostTime);
    } else {
        const time_t now = std::time(nullptr);
        localtime_r(&now, &fields);
        std::istringstream stream(date);
        std::ios::iostate state = std::ios::goodbit;
        std::use_facet<std::time_get<char>>(std::locale()).get_date(stream, {}, stream, state, &fields);
    }
    return std::mktime(&fields);
}

} // namespace dbkro
