/*
 * Checks the conversions piece by piece: what a record holds after a kro object is converted, what
 * returns when a record is read, and how dates, links and the organ dictionary behave at their
 * edges. Organs that a test adds through the fixture end up in the dictionary that the wrappers
 * put in a record, so they have to be added before the conversion.
 */
#include "RecordXml.hpp"

#include <dbkro/dbkroException.hpp>
#include <dbkro/wrappers/AcquisitionWrapper.hpp>
#include <dbkro/wrappers/DictionaryWrapper.hpp>
#include <dbkro/wrappers/PatientWrapper.hpp>
#include <dbkro/wrappers/PipelineWrapper.hpp>
#include <dbkro/wrappers/ReconstructionWrapper.hpp>
#include <dbkro/wrappers/freeAdditions.hpp>
#include <kro/adopt.hpp>

#include <cstdlib>

namespace {

using namespace dbkro;
using SentRecord = RecordXml;

// Lists the types in the order of the record. A record without a dictionary or without organs
// gives an empty list. An organ in the list must have a StructureType, as it is dereferenced
// unchecked.
std::vector<std::string> structureTypes(const ns1__WSPatient& record)
{
    std::vector<std::string> types;
    if (record.Dictionary && record.Dictionary->Organs)
        for (const auto* organ : record.Dictionary->Organs->items)
            types.push_back(*organ->StructureType);
    return types;
}

TEST_F(SentRecord, EmptyCollectionsAreLeftOutAndTextsAreNotCopied)
{
    kro::CPatient patient("Doe", "Jo", "1", "19700101", false, "");
    const auto record = owned(PatientWrapper::getWSPatient(&patient));
    // Compares addresses: the record points at the patient's own string, so the patient has to
    // outlive it. Here the record is declared later and thus released first.
    EXPECT_EQ(record->Name, &patient.name);
    EXPECT_EQ(record->ObjectID, 0);
    EXPECT_FALSE(record->Studies || record->ParamElements);
    ASSERT_TRUE(record->Dictionary);
    EXPECT_FALSE(record->Dictionary->Organs);
}

TEST_F(SentRecord, SomeAcquisitionFieldsTravelOneWayOrNotAtAll)
{
    kro::CAcquisition acquisition(0, "", nullptr, "", "");
    acquisition.image->pixelType = "short int";
    std::tie(acquisition.axe, acquisition.patientSize, acquisition.patientWeight, acquisition.radiations) =
        std::tuple(2, 1.5, 70, 9);
    acquisition.patientPosition = "HFS";
    acquisition.printer = acquisition.printerCorp = "printer";
    acquisition.unsignedFlag = true;
    acquisition.sendToLaboAt = "2004-01-01T00:00:01";
    acquisition.receiveFromLaboAt = "2004-01-01T00:00:02";
    acquisition.sendToBDDAt = "2004-01-01T00:00:03";
    acquisition.disponibilityAt = "2004-01-01T00:00:04";
    ns1__WSPatient patient;

    const auto record = owned(AcquisitionWrapper::getWSAcquisition(&acquisition, &patient));
    // The 16 bits follow from the pixel type "short int" set above.
    EXPECT_EQ(std::tie(record->BitsPerPixel, record->Axe, record->PatientSize, record->PatientWeight,
                       record->Radiations, *record->PatientPosition),
              std::tuple(16, 2, 1.5, 70, 9, "HFS"));
    // The four dates lie one second apart, so two that were swapped would show. Taking the start
    // from convertDate() keeps the check independent of the time zone.
    const time_t start = convertDate("2004-01-01T00:00:00");
    EXPECT_EQ(std::tie(record->SendToLaboAt, record->ReceiveFromLaboAt, record->SendToBDDAt,
                       record->DisponibilityAt),
              std::tuple(start + 1, start + 2, start + 3, start + 4));
    EXPECT_FALSE(record->Printer || record->PrinterCorp || record->UnsignedFlag);

    const auto read = owned(AcquisitionWrapper::getKROAcquisition(record.get(), nullptr));
    // The record holds 2 and 70 for the first two, yet the reader gives 4 and 0, and empty texts
    // for the position and the date: these are sent but not taken back.
    EXPECT_EQ(std::tie(read->axe, read->patientWeight, read->patientPosition, read->sendToLaboAt),
              std::tuple(4, 0, "", ""));

    // A bare nullptr gives no type to deduce, so Image is named.
    kro::replace<kro::Image>(acquisition.image, nullptr);
    EXPECT_FALSE(owned(AcquisitionWrapper::getWSAcquisition(&acquisition, &patient))->Image);
}

TEST_F(SentRecord, DatesAreLocalTimesAndAnUnreadableOneIsNow)
{
    // One hour ahead of UTC in winter and two in summer, from the last Sunday of March to the last
    // of October. The setting belongs to the process, so it outlasts this test.
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    // 07:05:09 in winter is 06:05:09 UTC; in the next line, 02:00 in July is midnight UTC.
    EXPECT_EQ(convertDate("2004-02-29T07:05:09"), 1078034709);
    EXPECT_EQ(convertDate("2004-07-01T02:00:00"), 1088640000);

    const time_t inLocaleForm = convertDate("07/15/04");
    EXPECT_NEAR(inLocaleForm, 1089885600, 14 * 3600); // That day's noon; the hour is the current one.
    // February 2004 has 29 days, so the last text is well formed but names an impossible day, and
    // counts as unreadable too.
    for (const char* unreadable : {"", "soon", "2004-02-30T07:05:09"}) {
        // The clock may tick during the call, so the result is bounded by readings before and
        // after it.
        const time_t before = std::time(nullptr);
        const time_t converted = convertDate(unreadable);
        EXPECT_TRUE(converted >= before && converted <= std::time(nullptr)) << unreadable;
    }
}

TEST_F(SentRecord, AReconstructionRefersToTheLastOrganOfItsType)
{
    addOrgans({"Liver", "Liver", "liver"});
    kro::CPatient patient("", "", "", "", false, "");
    const auto record = owned(PatientWrapper::getWSPatient(&patient));
    kro::CReconstruction reconstruction(true, 0, 0, 0, 0, "", "", nullptr, "");
    // The converted reconstruction is freed on return, but the organ it points at belongs to the
    // patient's record and stays valid.
    const auto organOf = [&](const char* structureType) {
        reconstruction.structureType = structureType;
        return owned(ReconstructionWrapper::getWSReconstruction(&reconstruction, record.get()))
            ->DictionaryOrgan;
    };
    // Items 0 and 1 match and the later one wins; item 2 differs in case and does not count.
    EXPECT_EQ(organOf("Liver"), record->Dictionary->Organs->items.at(1));
    EXPECT_EQ(organOf("Spleen"), nullptr);
}

TEST_F(SentRecord, ALinkToThePipelineItselfGetsAPlaceholder)
{
    kro::Pipeline pipeline;
    pipeline.operatorName = "P";
    // The target comes first, so this link runs from port 1 of the pipeline to port 2 of the
    // operator.
    pipeline.links.push_back({{kro::adopt(pipeline.operators, new kro::ProcessObject), 2}, {&pipeline, 1}});
    const auto record = owned(PipelineWrapper::getWSPipeline(&pipeline));
    const ns1__WSLink& link = *record->Links->items.at(0);
    EXPECT_EQ(link.ProcessObjectIn, record->ProcessObjects->items.at(0));
    // The placeholder's name ends in the pipeline's own, P, and its index is 65535. The pipeline's
    // port 1 is sent as 0.
    EXPECT_EQ(std::tie(link.PortIn, *link.ProcessObjectOut->OperatorName,
                       link.ProcessObjectOut->TreatementIndex, link.PortOut),
              std::tuple(2, "<SPECIAL_PO_PIPELINE_P>", 65535, 0));

    // A link with an end that has no operator is refused rather than sent.
    pipeline.links.push_back({{&pipeline, 0}, {nullptr, 0}});
    EXPECT_THROW(PipelineWrapper::getWSPipeline(&pipeline), dbkroException);
}

TEST_F(SentRecord, AStoredDictionaryGetsTheMissingOrgansOnceAndGivesThemBack)
{
    struct Case {
        const char* stored;
        std::vector<std::string> completed;
    };
    const Case cases[] = {
        {"<Dictionary><Organs><WSDictionaryOrgan><StructureType>B</StructureType></"
         "WSDictionaryOrgan><WSDictionaryOrgan><StructureType>C</StructureType></WSDictionaryOrgan></"
         "Organs></Dictionary>",
         {"B", "C", "A", "D"}},
        {"<Dictionary/>", {"A", "C", "D"}},
        {"", {"A", "C", "D"}},
    };
    // With B and C stored, A and D are left to add, D just once although it is here twice.
    // Additions follow the stored organs, in the order of this dictionary.
    addOrgans({"A", "C", "D", "D"});
    for (const Case& c : cases) {
        auto* record = read<ns1__WSPatient>(c.stored);
        // This text is the reference: after freeAdditions() the record has to be written exactly
        // the same, even where the dictionary itself had to be added.
        const std::string received = write(*record);
        DictionaryWrapper::updateDictionary(record);
        EXPECT_EQ(structureTypes(*record), c.completed);
        freeAdditions(record);
        EXPECT_EQ(write(*record), received);
    }

    // One organ is there beforehand, so a size of 5 with A at index 1 shows that the four organs
    // are appended, duplicates included.
    std::vector<kro::DictionaryOrgan> copy(1);
    copyDictionary(&copy);
    ASSERT_EQ(copy.size(), 5u);
    EXPECT_EQ(copy[1].structureType, "A");
}

} // namespace
