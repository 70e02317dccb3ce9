/*
 * Maps type names to objects; both functions test the name separately, so a new type must be added
 * to each, or a name could pass the check and create nothing.
 */
#include <suvo/DataObjectFactory.hpp>

#include <suvo/ImageObject.hpp>

#include <iostream>

namespace suvo {

DataObject* DataObjectFactory::createInstance(const std::string& type)
{
    if (type == ImageObject::TypeName)
        return new ImageObject;
    std::cout << "DataObjectFactory::createInstance Unkown DataObjectType" << std::endl;
    return nullptr;
}

bool DataObjectFactory::isValidDataObectType(const std::string& type)
{
    if (type == ImageObject::TypeName)
        return true;
    std::cout << "DataObjectFactory::isValidDataObectType Unkown DataObjectType" << std::endl;
    return false;
}

} // namespace suvo
