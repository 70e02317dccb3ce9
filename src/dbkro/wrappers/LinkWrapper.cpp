#include <dbkro/dbkroException.hpp>
#include <dbkro/wrappers/LinkWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>

#include <algorithm>

namespace dbkro {

using detail::build;
using detail::text;

const std::string SPECIAL_PO = "<SPECIAL_PO_PIPELINE_";

namespace {

constexpr int placeholderIndex = 65535;

} // namespace

ns1__WSLink* LinkWrapper::getWSLink(ns1__WSProcessObject*, kro::Link& link,
                                    const std::vector<kro::ProcessObject*>& operators,
                                    ns1__ArrayOfWSProcessObject* records)
{
    auto record = build<ns1__WSLink>();
    const auto writeEnd = [&](const kro::OperatorPort& end, ns1__WSProcessObject*& op, int& port) {
        if (!end.first)
            throw dbkroException("pipeline invalide : un lien n'a pas d'extr\351mit\351");
        const auto found = std::find(operators.rbegin(), operators.rend(), end.first);
        if (found != operators.rend()) {
            op = records->items.at(operators.rend() - found - 1);
            port = end.second;
        } else {
            op = record->own(new ns1__WSProcessObject);
            op->OperatorName = record->copy(SPECIAL_PO + end.first->operatorName + ">");
            op->TreatementIndex = placeholderIndex;
        }
    };
    writeEnd(link.first, record->ProcessObjectIn, record->PortIn);
    writeEnd(link.second, record->ProcessObjectOut, record->PortOut);
    return record.release();
}

kro::Link LinkWrapper::getKROLink(ns1__WSLink* record, const std::vector<kro::ProcessObject*>& operators,
                                  const kro::ProcessObject* pipeline)
{
    const auto readEnd = [&](const ns1__WSProcessObject* op, int port) -> kro::OperatorPort {
        if (!op)
            throw dbkroException("pipeline re\347u invalide : un lien n'a pas d'extr\351mit\351");
        if (text(op->OperatorName).compare(0, SPECIAL_PO.size(), SPECIAL_PO) == 0)
            return {pipeline, 0};
        return {operators.at(op->ContainerIndex), port};
    };
    return {readEnd(record->ProcessObjectIn, record->PortIn),
            readEnd(record->ProcessObjectOut, record->PortOut)};
}

} // namespace dbkro
