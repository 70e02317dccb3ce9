/*
 * Converts a single operator with its output images and parameters. The fields it shares with
 * pipelines go through writeOperator and readOperator, and the rest is handled here.
 */
#include <dbkro/wrappers/ImageWrapper.hpp>
#include <dbkro/wrappers/ProcessObjectParamWrapper.hpp>
#include <dbkro/wrappers/ProcessObjectWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <dbkro/wrappers/detail/operatorFields.hpp>
#include <kro/adopt.hpp>

namespace dbkro {

using detail::build;
using detail::items;

ns1__WSProcessObject* ProcessObjectWrapper::getWSProcessObject(kro::ProcessObject* object)
{
    auto record = build<ns1__WSProcessObject>();
    detail::writeOperator(*object, *record);
    record->fill(record->ProcessObjectParameters, object->parameters,
                 ProcessObjectParamWrapper::getWSProcessObjectParam);
    return record.release();
}

kro::ProcessObject* ProcessObjectWrapper::getKROProcessObject(ns1__WSProcessObject* record, kro::Pipeline*)
{
    detail::UnfoldingBudget::charge(sizeof(kro::ProcessObject));
    auto object = std::make_unique<kro::ProcessObject>();
    detail::readOperator(*record, *object);
    // Read here and not in readOperator, which also serves pipelines, where this field is ignored.
    object->upToDate = record->IsUptodate;
    // Walks the raw list instead of using items(), which would drop nil entries and shift the
    // ports. Images X, blank, Y thus stay on ports 0, 1 and 2, with null on port 1.
    if (record->OutputImages)
        for (ns1__WSImage* image : record->OutputImages->items)
            kro::adopt(object->outputImages,
                       detail::isBlank(image) ? nullptr : ImageWrapper::getKROImage(image));
    // Taken from the images, not from the record's OutputPortsNumber, so that the number and the
    // list agree even if the record contradicts itself.
    object->outputPortsNumber = object->outputImages.size();
    for (ns1__WSProcessObjectParam* parameter : items(record->ProcessObjectParameters))
        kro::adopt(object->parameters, ProcessObjectParamWrapper::getKROProcessObjectParam(parameter));
    return object.release();
}

} // namespace dbkro
