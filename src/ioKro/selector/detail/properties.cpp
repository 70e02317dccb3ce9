#include <ioKro/detail/decodeText.hpp>
#include <ioKro/selector/detail/properties.hpp>

#include <wx/intl.h>

namespace ioKro::detail {

std::vector<Property> propertiesOf(const kro::CPatient& patient)
{
    return {
        {_("IDDicom"), decodeText(patient.idDicom)},
        {_("Sex"), wxString::Format(_("%c"), patient.sex ? 'M' : 'F')},
        {_("Birth Date"), decodeText(patient.birthdate)},
    };
}

std::vector<Property> propertiesOf(const kro::CStudy& study)
{
    return {
        {_("Hospital"), decodeText(study.hospital)},
        {_("Modality"), decodeText(study.modality)},
        {_("Zone"), decodeText(study.acquisitionZone)},
        {_("RISID"), decodeText(study.risId)},
    };
}

std::vector<Property> propertiesOf(const kro::CAcquisition& acquisition)
{
    const kro::Image& image = *acquisition.image;
    return {
        {_("Index"), wxString::Format(_("%u"), acquisition.acquisitionIndex)},
        {_("Date"), decodeText(acquisition.date)},
        {_("Time"), decodeText(acquisition.time)},
        {_("Axe"), wxString::Format(_("%d"), acquisition.axe)},
        {_("Slice Thickness"), wxString::Format(_("%f"), acquisition.sliceThickness)},
        {_("Voxel Size"),
         wxString::Format(_("%f x %f x %f"), image.spacing[0], image.spacing[1], image.spacing[2])},
        {_("Frame Number"), wxString::Format(_("%zu"), acquisition.frames.size())},
        {_("Image Type"), decodeText(acquisition.imageType)},
        {_("Image Format"), decodeText(acquisition.imageFormat)},
        {_("Image Width"), wxString::Format(_("%u"), image.bufferSize[0])},
        {_("Image Height"), wxString::Format(_("%u"), image.bufferSize[1])},
        {_("Bits Per Pixel"), wxString::Format(_("%d"), kro::bitsPerPixel(&image))},
        {_("Labo Id"), wxString::Format(_("%u"), acquisition.laboID)},
    };
}

} // namespace ioKro::detail
