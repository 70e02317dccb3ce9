#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/Image.hpp>

namespace dbkro {

/// PatientWrapper states the rules of all wrappers. Pixels travel as files, never in a record.
class ImageWrapper {
public:
    static ns1__WSImage* getWSImage(kro::Image* image);
    static ns1__WSROIImage* getWSROIImage(kro::Image* image);
    /// An axis that a geometry list lacks keeps its default. The parameters are not read.
    static kro::Image* getKROImage(ns1__WSImage* record);
    /// The path and the pixel type alone: all that is read of a reconstruction's image or a region of
    /// interest.
    static kro::Image* getKROImageFile(ns1__WSImage* record);
};

} // namespace dbkro
