/*
 * Converts one operator parameter, made of a name, a literal value and a set of text parameters,
 * to its record and back.
 */
#include <dbkro/wrappers/ParamWrapper.hpp>
#include <dbkro/wrappers/ProcessObjectParamWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>

namespace dbkro {

using detail::build;

ns1__WSProcessObjectParam*
ProcessObjectParamWrapper::getWSProcessObjectParam(kro::ProcessObjectParameter* parameter)
{
    auto record = build<ns1__WSProcessObjectParam>();
    record->IDName = &parameter->idName;
    record->LiteralValue = &parameter->literalValue;
    detail::setParameters(*record, *parameter);
    return record.release();
}

kro::ProcessObjectParameter*
ProcessObjectParamWrapper::getKROProcessObjectParam(ns1__WSProcessObjectParam* record)
{
    // Charged before the object is made, so a spent budget stops the conversion without allocating
    // it.
    detail::UnfoldingBudget::charge(sizeof(kro::ProcessObjectParameter));
    auto parameter = std::make_unique<kro::ProcessObjectParameter>();
    // Tested by hand because detail::text would turn a missing field into an empty text and so
    // overwrite the default.
    if (record->IDName)
        parameter->idName = *record->IDName;
    if (record->LiteralValue)
        parameter->literalValue = *record->LiteralValue;
    ParamWrapper::setKROParam(record->ParamElements, parameter.get());
    return parameter.release();
}

} // namespace dbkro
