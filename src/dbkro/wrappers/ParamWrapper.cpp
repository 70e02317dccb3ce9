/*
 * Copies an object's text parameters into a list of key, type and value records, and such a list
 * back into an object.
 */
#include <dbkro/wrappers/ParamWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>

namespace dbkro {

using detail::build;
using detail::items;
using detail::text;

ns1__ArrayOfWSParamElement* ParamWrapper::getWSParam(kro::CParam* object)
{
    auto list = build<ns1__ArrayOfWSParamElement>();
    // The list owns its copies of the texts, so it does not depend on `object` once it is
    // returned.
    for (const auto& [key, typeAndValue] : object->params) {
        ns1__WSParamElement* element = list->own(new ns1__WSParamElement);
        element->KeyName = list->copy(key);
        element->Type = list->copy(typeAndValue.first);
        element->Value = list->copy(typeAndValue.second);
        list->items.push_back(element);
    }
    return list.release();
}

void ParamWrapper::setKROParam(ns1__ArrayOfWSParamElement* elements, kro::CParam* object)
{
    // A later element with the same key overwrites an earlier one, and an element without a key
    // sets the entry whose key is empty.
    for (const ns1__WSParamElement* element : items(elements))
        object->params[text(element->KeyName)] = {text(element->Type), text(element->Value)};
}

} // namespace dbkro
