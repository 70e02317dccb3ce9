/*
 * Gives each operator its position as ContainerIndex and turns link ends into pointers to the
 * operators themselves. number() writes out every operator with the archive, matches the ends
 * against those texts, and only then sets the indices and descends into nested pipelines.
 */
#include <dbkro/wrappers/LinkWrapper.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <dbkro/wrappers/detail/receivedPipeline.hpp>
#include <sulvar-local/Refusal.hpp>
#include <sulvar-local/numberOperators.hpp>

#include <algorithm>

namespace sulvar {
namespace {

using dbkro::detail::items;
using dbkro::detail::text;

void number(ns1__WSPipeline& pipeline, RecordArchive& archive)
{
    const auto operators = items(pipeline.ProcessObjects);
    std::vector<std::string> contents;
    contents.reserve(operators.size());
    for (const ns1__WSProcessObject* op : operators)
        contents.push_back(archive.write(*op));

    const auto resolve = [&](ns1__WSProcessObject*& end) {
        if (!end)
            throw Refusal("a link of the pipeline lacks an end");
        if (text(end->OperatorName).rfind(dbkro::SPECIAL_PO, 0) == 0)
            return;
        const std::string content = archive.write(*end);
        if (std::count(contents.begin(), contents.end(), content) != 1)
            throw Refusal("a link end does not match exactly one operator: " + text(end->OperatorName));
        // contents was filled in the order of operators, so a place in one is the same place in
        // the other.
        end = operators[std::find(contents.begin(), contents.end(), content) - contents.begin()];
    };
    for (ns1__WSLink* link : items(pipeline.Links)) {
        resolve(link->ProcessObjectIn);
        resolve(link->ProcessObjectOut);
    }

    // Nested pipelines are changed last: one altered before its content was written could differ
    // from the copy at a link end.
    int index = 0;
    for (ns1__WSProcessObject* op : operators) {
        op->ContainerIndex = index++;
        if (auto* nested = dynamic_cast<ns1__WSPipeline*>(op))
            number(*nested, archive);
    }
}

} // namespace

void numberOperators(ns1__WSPipeline& pipeline, RecordArchive& archive)
{
    dbkro::detail::prepareToSendBack(pipeline);
    number(pipeline, archive);
}

} // namespace sulvar
