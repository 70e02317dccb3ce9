/*
 * Frees what an operator owns and keeps its list of output images in step with its port count.
 */
#include <kro/ProcessObject.hpp>
#include <kro/adopt.hpp>

namespace kro {

ProcessObject::~ProcessObject()
{
    for (ProcessObjectParameter* parameter : parameters)
        delete parameter;
    for (Image* image : outputImages)
        delete image;
    delete roiImage;
}

void ProcessObject::setOutputPortsNumber(unsigned int count)
{
    // Going from 1 port to 3 adds two images.
    while (outputImages.size() < count)
        adopt(outputImages, new Image);
    for (; outputImages.size() > count; outputImages.pop_back())
        delete outputImages.back();
    outputPortsNumber = count;
}

} // namespace kro
