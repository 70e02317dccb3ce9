/*
 * Converts a pipeline, its operators and the links between them, going down into pipelines that
 * stand among the operators. Both directions handle the operators first and the links afterwards,
 * because a link's ends are found through the finished operator list. A received record is checked
 * for cycles and size once, at the outermost pipeline, before the recursion starts.
 */
#include <dbkro/dbkroException.hpp>
#include <dbkro/wrappers/LinkWrapper.hpp>
#include <dbkro/wrappers/PipelineWrapper.hpp>
#include <dbkro/wrappers/ProcessObjectWrapper.hpp>
#include <dbkro/wrappers/detail/Built.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <dbkro/wrappers/detail/operatorFields.hpp>
#include <dbkro/wrappers/detail/receivedPipeline.hpp>
#include <kro/adopt.hpp>

namespace dbkro {

using detail::build;
using detail::items;
using detail::text;

namespace {

/// Each port costs an image, so a record must not be able to ask for billions.
constexpr int maxOutputPorts = 65535;

// Tells a nested pipeline by its dynamic type. As a plain operator it would travel without its own
// operators and links.
ns1__WSProcessObject* operatorRecord(kro::ProcessObject* op)
{
    if (auto* nested = dynamic_cast<kro::Pipeline*>(op))
        return PipelineWrapper::getWSPipeline(nested);
    return ProcessObjectWrapper::getWSProcessObject(op);
}

kro::Pipeline* readPipeline(ns1__WSPipeline& record)
{
    // Checked before the number is used: in the product below, a negative one would convert to a
    // huge unsigned size.
    if (record.OutputPortsNumber < 0 || record.OutputPortsNumber > maxOutputPorts)
        throw dbkroException("pipeline re\347u invalide : OutputPortsNumber hors limites");

    // Each port brings an image.
    detail::UnfoldingBudget::charge(sizeof(kro::Pipeline) + sizeof(kro::Image) * record.OutputPortsNumber);
    auto pipeline = std::make_unique<kro::Pipeline>();
    detail::readOperator(record, *pipeline);
    pipeline->structureType = text(record.StructureType);
    pipeline->isUsingROI = record.IsUsingRoi;
    pipeline->isOutputImageValidatedAsOrgan = record.IsOutPutImageValidateAsOrgan;
    pipeline->setOutputPortsNumber(record.OutputPortsNumber);
    pipeline->purpose = record.PipelinePurpose != 0;
    for (ns1__WSProcessObject* op : items(record.ProcessObjects)) {
        // Recurses into readPipeline rather than getKROPipeline, since the nesting check of the
        // outermost record has already walked the nested ones.
        if (auto* nested = dynamic_cast<ns1__WSPipeline*>(op))
            kro::adopt(pipeline->operators, readPipeline(*nested));
        else
            kro::adopt(pipeline->operators, ProcessObjectWrapper::getKROProcessObject(op, pipeline.get()));
    }
    // The links need the complete operator list, as their ends are positions in it: with three
    // operators, these are 0 to 2.
    for (ns1__WSLink* link : items(record.Links))
        pipeline->links.push_back(LinkWrapper::getKROLink(link, pipeline->operators, pipeline.get()));
    return pipeline.release();
}

} // namespace

ns1__WSPipeline* PipelineWrapper::getWSPipeline(kro::Pipeline* pipeline)
{
    auto record = build<ns1__WSPipeline>();
    detail::writeOperator(*pipeline, *record);
    record->StructureType = &pipeline->structureType;
    record->IsUsingRoi = pipeline->isUsingROI;
    record->IsOutPutImageValidateAsOrgan = pipeline->isOutputImageValidatedAsOrgan;
    record->PipelinePurpose = pipeline->purpose;
    // The list without nulls serves both the records and the links, which keeps their positions
    // equal. For the operators A, null, B, the record of B is item 1 and B is `operators[1]`; with
    // the model's own list it would be 2.
    const auto operators = detail::present(pipeline->operators);
    record->fill(record->ProcessObjects, operators, operatorRecord);
    for (kro::Link& link : pipeline->links)
        record->append(record->Links,
                       LinkWrapper::getWSLink(record.get(), link, operators, record->ProcessObjects));
    return record.release();
}

kro::Pipeline* PipelineWrapper::getKROPipeline(ns1__WSPipeline* record)
{
    // Has to come first: on a record that contains itself, the recursion of readPipeline would not
    // end by itself.
    detail::checkNesting(*record);
    return readPipeline(*record);
}

} // namespace dbkro
