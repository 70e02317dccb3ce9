#pragma once

#include <kro/CPatient.hpp>
#include <qxData/Acquisition.hpp>
#include <qxData/Image.hpp>
#include <qxData/Patient.hpp>
#include <qxData/Pipeline.hpp>
#include <qxData/Reconstruction.hpp>
#include <qxData/Study.hpp>

/// From model objects, which must not be null and are only read, to new host objects. Null entries of
/// the model's lists are skipped. A pixel type that the host does not know gives std::invalid_argument.
///
/// Pixels are borrowed, never copied: a host image's buffer is valid for as long as its owner, usually
/// the model image, lives and keeps it.
///
/// Callers rely on these one-way rules: a reconstruction's alpha is inverted (the way in does not invert
/// it), and the host origin is `bufferBegin`, not `origin`. Not carried: parameter maps, `parentBase`,
/// `pixelDepth`, frames, pipelines, `isMT` and the organ link.
namespace kro {

boost::shared_ptr<data::Patient> convertToDataPatient(const CPatient* patient);
boost::shared_ptr<data::Study> convertToDataStudy(const CStudy* study);
boost::shared_ptr<data::Acquisition> convertToDataAcquisition(const CAcquisition* acquisition);
boost::shared_ptr<data::Reconstruction> convertToDataReconstruction(const CReconstruction* reconstruction);

/// Always of dimension 3.
boost::shared_ptr<data::Image> convertToDataImage(const Image* image);

/// An empty host pipeline: nothing of the stored one is carried.
boost::shared_ptr<data::Pipeline> convertToDataPipeline(const Pipeline* pipeline);

} // namespace kro
