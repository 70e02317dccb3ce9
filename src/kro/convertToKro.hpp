#pragma once

#include <kro/CPatient.hpp>
#include <qxData/Acquisition.hpp>
#include <qxData/Image.hpp>
#include <qxData/Patient.hpp>
#include <qxData/Reconstruction.hpp>
#include <qxData/Study.hpp>

/// From the host's objects, which must not be null and are only read, to new model objects that the
/// caller owns. A child gets the given parent but is not appended to it. A host list that holds an
/// object of another type gives std::invalid_argument; nothing is left behind when a converter throws.
///
/// Pixels are borrowed, never copied: a converted image's `buffer` is valid for as long as the host
/// image lives and keeps that buffer.
///
/// Stored records rely on these one-way rules: an acquisition's reconstructions are not carried, a
/// reconstruction's alpha is taken as it is (the way back inverts it), and `bufferBegin` is the
/// origin truncated toward zero.
namespace kro {

CPatient* convertToKroPatient(boost::shared_ptr<const data::Patient> patient);
CStudy* convertToKroStudy(boost::shared_ptr<const data::Study> study, CPatient* patient);
CAcquisition* convertToKroAcquisition(boost::shared_ptr<const data::Acquisition> acquisition, CStudy* study);
CReconstruction* convertToKroReconstruction(boost::shared_ptr<const data::Reconstruction> reconstruction,
                                            CAcquisition* acquisition);

/// Describes the first three axes; a value that the host's vectors lack keeps its default.
Image* convertToKroImage(boost::shared_ptr<const data::Image> image);

} // namespace kro
