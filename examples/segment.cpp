// Takes a volume of shorts through two operators, and shows that a new parameter reruns only what it affects.
#include <ravIO/ImageReader.hpp>
#include <suvo/ImageObject.hpp>
#include <suvo/ProcessObject.hpp>
#include <suvo/hostConversion.hpp>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <iostream>

namespace {

suvo::ImageObject& imageAt(const suvo::Port* port)
{
    return dynamic_cast<suvo::ImageObject&>(*port->getData());
}

/// An operator from an image of shorts to an image of `Pixel` with the same region.
template <class Pixel>
class Filter : public suvo::ProcessObject {
public:
    explicit Filter(const std::string& name)
    {
        setName(name);
        addInput("ImageObject");
        addOutput("ImageObject");
    }

    void generateData() override
    {
        const suvo::ImageObject& input = imageAt(getInputPort(0));
        if (input.getPointType() != suvo::PixelType::SHORT)
            throw std::invalid_argument("the pixels must be shorts");
        suvo::ImageObject& output = imageAt(getOutputPort(0));
        output.Allocate(suvo::returnPixelType<Pixel>(), input.getBufferedRegion());
        apply(static_cast<const short*>(input.getBuffer()), input.getPixelNumber(),
              static_cast<Pixel*>(output.getBuffer()));
    }

private:
    virtual void apply(const short* input, std::size_t count, Pixel* output) = 0;
};

/// The mean of each voxel and the next one in the buffer.
class Smooth : public Filter<short> {
public:
    Smooth() : Filter("smooth") {}

private:
    void apply(const short* input, std::size_t count, short* output) override
    {
        for (std::size_t i = 0; i < count; ++i)
            output[i] = static_cast<short>((input[i] + input[std::min(i + 1, count - 1)]) / 2);
    }
};

/// 1 where the input reaches the parameter "level", else 0.
class Threshold : public Filter<unsigned char> {
public:
    Threshold() : Filter("threshold") { addParameter(new suvo::Parameter("level", "0")); }

private:
    void apply(const short* input, std::size_t count, unsigned char* output) override
    {
        const int level = std::stoi(getParameterValue("level"));
        std::transform(input, input + count, output, [&](short value) { return value >= level; });
    }
};

} // namespace

int main(int argc, char** argv)
try {
    if (argc != 2)
        throw std::invalid_argument("usage: segment <volume.inr.gz>");
    if (!*argv[1])
        throw std::invalid_argument("segment: the path of the volume is empty");
    const auto volume = boost::make_shared<data::Image>();
    ravIO::ImageReader reader;
    reader.setObject(volume);
    data::location::getLocation<data::location::SingleFile>(reader)->setPath(argv[1]);
    reader.read();

    const suvo::PortData source("ImageObject", nullptr);
    suvo::ToSuvoImage(volume, &imageAt(&source)); // Borrows the host's pixels.
    Smooth smooth;
    Threshold threshold;
    smooth.setInputPort(0, &source);
    threshold.setInputPort(0, smooth.getOutputPort(0));

    for (const char* level : {"-500", "300"}) {
        threshold.setParameterValue("level", level);
        threshold.update(); // The second time, `smooth` is up to date and does not run.
        const suvo::ImageObject& mask = imageAt(threshold.getOutputPort(0));
        const auto* voxels = static_cast<const unsigned char*>(mask.getBuffer());
        std::cout << std::count(voxels, voxels + mask.getPixelNumber(), 1) << " of " << mask.getPixelNumber()
                  << " voxels reach " << level << '\n';
    }
    return 0;
} catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
}
