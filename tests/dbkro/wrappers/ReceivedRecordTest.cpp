#include "RecordXml.hpp"

#include <dbkro/dbkroException.hpp>
#include <dbkro/wrappers/AcquisitionWrapper.hpp>
#include <dbkro/wrappers/PatientWrapper.hpp>
#include <dbkro/wrappers/PipelineWrapper.hpp>

namespace {

using namespace dbkro;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;
using ReceivedRecord = RecordXml;

/// `content` inside the elements of a path such as "Studies/WSStudy".
std::string in(const std::string& path, const std::string& content = "")
{
    const std::size_t slash = path.find('/');
    const std::string name = path.substr(0, slash);
    return '<' + name + '>' + (slash == std::string::npos ? content : in(path.substr(slash + 1), content)) +
           "</" + name + '>';
}

/// A list of a nil item and one with that content.
std::string listWithNil(const std::string& list, const std::string& item, const std::string& content = "")
{
    return in(list, '<' + item + " xsi:nil='true'/>" + in(item, content));
}

TEST_F(ReceivedRecord, MissingTextsReadAsEmptyAndNilItemsAreSkipped)
{
    const std::string op = listWithNil("OutputImages", "WSImage", in("PixelType", "char")) +
                           listWithNil("ProcessObjectParameters", "WSProcessObjectParam") + in("RoiImage");
    const std::string acquisitionXml =
        listWithNil("Frames", "WSFrame") + listWithNil("Reconstructions", "WSReconstruction", in("Image")) +
        in("Pipeline", listWithNil("ProcessObjects", "WSProcessObject", op) +
                           listWithNil("Links", "WSLink", in("ProcessObjectIn") + in("ProcessObjectOut")));
    auto* record = read<ns1__WSPatient>(
        listWithNil("Studies", "WSStudy", listWithNil("Acquisitions", "WSAcquisition", acquisitionXml)) +
        listWithNil("ParamElements", "WSParamElement") +
        in("Dictionary", listWithNil("Organs", "WSDictionaryOrgan")));

    testing::internal::CaptureStdout();
    const auto patient = owned(PatientWrapper::getKROPatient(record));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "StudyWrapper::getKROStudy\n");
    EXPECT_EQ(patient->name + patient->studies.at(0)->hospital + organs.at(0).comment, "");
    EXPECT_EQ(patient->params.size(), 1u);
    const kro::CAcquisition& acquisition = *patient->studies.at(0)->acquisitions.at(0);
    EXPECT_EQ(
        std::tie(acquisition.dbID, acquisition.uid, acquisition.image->path, acquisition.image->pixelType),
        std::tuple(0, "", "noFilename", ""));
    EXPECT_EQ(acquisition.frames.size(), 1u);
    EXPECT_EQ(acquisition.reconstructions.at(0)->image->path, "");
    EXPECT_EQ(acquisition.pipeline->links.size(), 1u);
    const kro::ProcessObject& read = *acquisition.pipeline->operators.at(0);
    EXPECT_EQ(read.parameters.at(0)->literalValue, "VALUE_UNDEFINED");
    EXPECT_EQ(read.outputImages.at(1)->pixelType, "char") << "a nil image keeps its port";
}

TEST_F(ReceivedRecord, NumbersAreNarrowedByTheirFieldsRules)
{
    const auto patient =
        owned(PatientWrapper::getKROPatient(read<ns1__WSPatient>(in("Sex", "2") + in("ObjectID", "-3"))));
    EXPECT_FALSE(patient->sex);
    EXPECT_EQ(patient->dbID, 0);

    auto* record = read<ns1__WSAcquisition>(
        in("IsMain", "2") +
        in("Reconstructions/WSReconstruction",
           in("Label", "65537") + in("Level", "258") + in("ObjectID", "7")) +
        in("Pipeline", in("PipelinePurpose", "2") + in("IsUptodate", "true")) +
        in("Image", in("BufferBegin/double", "-1.7") +
                        in("BufferSize", in("double", "40.9") + in("double", "-0.5")) +
                        in("Spacing/double", "3")));
    const auto acquisition = owned(AcquisitionWrapper::getKROAcquisition(record, nullptr));
    EXPECT_TRUE(acquisition->isMain);
    const kro::CReconstruction& reconstruction = *acquisition->reconstructions.at(0);
    EXPECT_EQ(std::tie(reconstruction.label, reconstruction.level, reconstruction.dbID),
              std::tuple(1, 2, -1));
    EXPECT_EQ(std::tie(acquisition->pipeline->purpose, acquisition->pipeline->upToDate),
              std::tuple(1, false));
    EXPECT_THAT(acquisition->image->bufferBegin, ElementsAre(-1, 0, 0));
    EXPECT_THAT(acquisition->image->bufferSize, ElementsAre(40, 0, 0));
    EXPECT_THAT(acquisition->image->spacing, ElementsAre(3, 1, 1));
}

TEST_F(ReceivedRecord, OneThatMakesNoSenseGivesAClearError)
{
    const std::pair<std::string, const char*> cases[] = {
        {in("Image/BufferBegin/double", "NaN"), "BufferBegin hors limites"},
        {in("Image/BufferBegin/double", "2147483648"), "BufferBegin hors limites"},
        {in("StructAnat/BufferSize/double", "-1"), "BufferSize hors limites"},
        {in("Pipeline/ProcessObjects/WSProcessObject/OutputImages/WSImage/BufferSize/double", "INF"),
         "BufferSize hors limites"},
        {in("Pipeline/OutputPortsNumber", "-1"), "OutputPortsNumber hors limites"},
        {in("Pipeline/OutputPortsNumber", "2147483647"), "OutputPortsNumber hors limites"},
        {in("Pipeline/Links/WSLink/ProcessObjectIn/OperatorName", "&lt;SPECIAL_PO_PIPELINE_P>"),
         "un lien n'a pas d'extr"},
    };
    for (const auto& [xml, message] : cases) {
        auto* record = read<ns1__WSPatient>(in("Studies/WSStudy/Acquisitions/WSAcquisition", xml));
        EXPECT_THAT([&] { PatientWrapper::getKROPatient(record); },
                    ThrowsMessage<dbkroException>(HasSubstr(message)))
            << xml;
    }

    for (const char* index : {"-1", "1"}) {
        auto* record = read<ns1__WSPipeline>(
            in("ProcessObjects/WSProcessObject") +
            in("Links/WSLink", in("ProcessObjectIn/ContainerIndex", index) + in("ProcessObjectOut")));
        EXPECT_THROW(PipelineWrapper::getKROPipeline(record), std::out_of_range) << index;
    }
}

TEST_F(ReceivedRecord, ReferencesCannotMakeAPipelineEndless)
{
    struct Case {
        std::size_t levels;
        std::size_t referencesToNextLevel;
        bool lastHoldsFirst;
        const char* message; ///< Null when the pipeline is read.
    };
    // The outer pipeline counts among the operators: 1 + 99,999 is the most that is read.
    const Case cases[] = {
        {1, 1, true, "se contient"}, {3, 1, true, "se contient"}, {100'000, 1, false, "trop d'op"},
        {60, 2, false, "trop d'op"}, {2, 99'999, false, nullptr}, {2, 100'000, false, "trop d'op"},
    };
    for (const Case& c : cases) {
        std::vector<ns1__WSPipeline> pipelines(c.levels);
        std::vector<ns1__ArrayOfWSProcessObject> lists(c.levels);
        for (std::size_t level = 0; level < c.levels; ++level) {
            pipelines[level].ProcessObjects = &lists[level];
            if (level + 1 < c.levels || c.lastHoldsFirst)
                lists[level].items.assign(c.referencesToNextLevel, &pipelines[(level + 1) % c.levels]);
        }
        if (c.message)
            EXPECT_THAT([&] { PipelineWrapper::getKROPipeline(pipelines.data()); },
                        ThrowsMessage<dbkroException>(HasSubstr(c.message)))
                << c.levels << " levels of " << c.referencesToNextLevel;
        else
            EXPECT_EQ(std::unique_ptr<kro::Pipeline>(PipelineWrapper::getKROPipeline(pipelines.data()))
                          ->operators.size(),
                      c.referencesToNextLevel);
    }
}

} // namespace
