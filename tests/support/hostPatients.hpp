#pragma once

#include <qxData/Acquisition.hpp>
#include <qxData/Patient.hpp>
#include <qxData/Study.hpp>
#include <qxData/location.hpp>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>

/// Small patients made of the host's objects.
namespace support {

inline std::size_t byteCount(const data::Image& image)
{
    const auto& size = image.getCRefSize();
    return std::accumulate(size.begin(), size.end(), image.getPixelType().sizeOf(), std::multiplies<>());
}

/// Empty for an image without a buffer.
inline std::string pixelsOf(const data::Image& image)
{
    return image.getBuffer() ? std::string(static_cast<const char*>(image.getBuffer()), byteCount(image))
                             : "";
}

/// Pixels that do not compress, the same for the same seed.
inline boost::shared_ptr<data::Image> noiseImage(const std::vector<int>& size = {5, 4, 3},
                                                 const std::string& pixelType = "signed short",
                                                 unsigned seed = 1)
{
    const auto image = boost::make_shared<data::Image>();
    image->setDimension(size.size());
    image->setCRefSize(size);
    image->setPixelType(qxTools::DynamicType(pixelType));
    image->setBuffer(new char[byteCount(*image)]);
    std::generate_n(static_cast<char*>(image->getBuffer()), byteCount(*image), std::mt19937(seed));
    return image;
}

/// One study with an acquisition for each image, which may be null.
inline boost::shared_ptr<data::Patient> patientWith(const std::string& name,
                                                    const std::vector<boost::shared_ptr<data::Image>>& images)
{
    const auto study = boost::make_shared<data::Study>();
    for (const auto& image : images) {
        const auto acquisition = boost::make_shared<data::Acquisition>();
        acquisition->setImage(image);
        study->addAcquisition(acquisition);
    }
    const auto patient = boost::make_shared<data::Patient>();
    patient->setCRefName(name);
    patient->addStudy(study);
    return patient;
}

/// Throws when the list has no such element.
template <class Child>
Child& childAt(const qxTools::ObjectRange& children, std::size_t index = 0)
{
    return dynamic_cast<Child&>(*qxTools::ObjectList(children.first, children.second).at(index));
}

/// Of the first study.
inline data::Acquisition& acquisitionAt(const data::Patient& patient, std::size_t index = 0)
{
    return childAt<data::Acquisition>(childAt<data::Study>(patient.getStudies()).getAcquisitions(), index);
}

/// An image reader or writer, ready to run.
template <class ImageIO>
ImageIO imageIO(const boost::shared_ptr<data::Image>& image, const std::string& path)
{
    ImageIO io;
    io.setObject(image);
    data::location::getLocation<data::location::SingleFile>(io)->setPath(path);
    return io;
}

} // namespace support
