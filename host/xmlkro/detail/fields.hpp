/*
 * Each function hands the members of one record to a visitor, under fixed element names. The type
 * of the member selects the visitor's overload: text, flag or number. ElementReader looks elements
 * up by name, so their order in the file does not matter to it, but each listed one must be there:
 * a field added here makes descriptions without it unreadable. The record's type is a parameter,
 * so a const record can be written and a mutable one filled.
 */
#pragma once

#include <kro/keys.hpp>

/// The stored fields of each record, listed once for writing and for reading: `field` is called with
/// the name of each element and the member that it holds.
namespace xmlkro::detail {

// The visitor is passed by value, which is cheap because ElementReader and ElementWriter hold only
// a node handle. The studies are not listed; the reader walks their elements itself.
template <class Patient, class Field>
void patientFields(Patient& patient, Field field)
{
    field(kro::NAME, patient.name);
    field(kro::FIRSTNAME, patient.firstname);
    field(kro::BIRTHDATE, patient.birthdate);
    field(kro::DICOMID, patient.idDicom);
    field(kro::SEX, patient.sex);
    field(kro::BASE, patient.parentBase);
    field(kro::PATIENTDBID, patient.dbID);
}

template <class Study, class Field>
void studyFields(Study& study, Field field)
{
    field(kro::STUDYUID, study.uid);
    field(kro::HOSPITAL, study.hospital);
    field(kro::MODALITY, study.modality);
    field(kro::ACQUISITIONZONE, study.acquisitionZone);
    field(kro::RISID, study.risId);
    field(kro::STUDYDBID, study.dbID);
}

// The two images are left out because they may be absent. A text without content still needs its
// element, and a number needs digits, as from_chars refuses an empty text.
template <class Acquisition, class Field>
void acquisitionFields(Acquisition& acquisition, Field field)
{
    field(kro::INDEXACQUISITION, acquisition.acquisitionIndex);
    field(kro::ACQUISITIONDATE, acquisition.date);
    field(kro::ACQUISITIONTIME, acquisition.time);
    field(kro::IMAGETYPE, acquisition.imageType);
    field(kro::AXE, acquisition.axe);
    field(kro::FLAG, acquisition.unsignedFlag);
    field(kro::SLICETHICKNESS, acquisition.sliceThickness);
    field(kro::NORMALDIR, acquisition.isNormalDir);
    field(kro::ISMAIN, acquisition.isMain);
    field(kro::IMG3DFORMAT, acquisition.imageFormat);
    field(kro::UID, acquisition.uid);
    field(kro::NETID, acquisition.netID);
    field(kro::LABOID, acquisition.laboID);
    field(kro::DATESENDLABO, acquisition.sendToLaboAt);
    field(kro::DATERECEIVELABO, acquisition.receiveFromLaboAt);
    field(kro::DATESENDBDD, acquisition.sendToBDDAt);
    field(kro::DATEDISPORECONS, acquisition.disponibilityAt);
    field(kro::ACQDBID, acquisition.dbID);
    field(kro::PATIENTSIZE, acquisition.patientSize);
    field(kro::PATIENTWEIGTH, acquisition.patientWeight);
    field(kro::RADIATIONS, acquisition.radiations);
    field(kro::PRINTER, acquisition.printer);
    field(kro::PRINTERCORPORATION, acquisition.printerCorp);
    field(kro::PATIENTPOSITION, acquisition.patientPosition);
}

template <class Image, class Field>
void imageFields(Image& image, Field field)
{
    // Index 0 is x, 1 is y and 2 is z. For a floating-point member, to_chars writes the shortest
    // digits that from_chars turns back into the same value, so 0.1 survives exactly.
    field(kro::IMGORIGINX, image.origin[0]);
    field(kro::IMGORIGINY, image.origin[1]);
    field(kro::IMGORIGINZ, image.origin[2]);
    field(kro::IMGSPACINGX, image.spacing[0]);
    field(kro::IMGSPACINGY, image.spacing[1]);
    field(kro::IMGSPACINGZ, image.spacing[2]);
    field(kro::IMGBUFFERBEGINX, image.bufferBegin[0]);
    field(kro::IMGBUFFERBEGINY, image.bufferBegin[1]);
    field(kro::IMGBUFFERBEGINZ, image.bufferBegin[2]);
    field(kro::IMGBUFFERSIZEX, image.bufferSize[0]);
    field(kro::IMGBUFFERSIZEY, image.bufferSize[1]);
    field(kro::IMGBUFFERSIZEZ, image.bufferSize[2]);
    field(kro::IMGPIXELTYPE, image.pixelType);
    field(kro::IMGPATH, image.path);
    // The model has no key names for these.
    field("WindowCenter", image.windowCenter);
    field("WindowWidth", image.windowWidth);
    field("RescaleIntercept", image.rescaleIntercept);
}

} // namespace xmlkro::detail
