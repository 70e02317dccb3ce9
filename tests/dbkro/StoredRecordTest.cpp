// The operations on stored patients that the local service would never send.
#include "ClientFixture.hpp"
#include "ScriptedService.hpp"

namespace {

using testing::AllOf;
using testing::HasSubstr;
using Script = ScriptedService::Script;
using StoredRecord = ClientFixture;

Script storedPatient(const std::string& children)
{
    return {{"GetPatientFromDB", "<GetPatientFromDBResult>" + children + "</GetPatientFromDBResult>"}};
}

std::string withAcquisition(const std::string& children)
{
    return "<Studies><WSStudy><Acquisitions><WSAcquisition>" + children +
           "</WSAcquisition></Acquisitions></WSStudy></Studies>";
}

TEST_F(StoredRecord, AbsentListsAreCreatedForAnAddedAcquisition)
{
    const Patient patient = makePatient("Dupont", {9});
    source.write("9/image", "");
    organs.emplace_back().structureType = "Liver";
    for (const char* stored : {"", "<Studies><WSStudy xsi:nil='true'/><WSStudy/></Studies>",
                               "<Studies><WSStudy><Hopital>North</Hopital><Modality>CT</"
                               "Modality><Acquisition_Zo>abdomen</Acquisition_Zo></WSStudy></Studies>"}) {
        const ScriptedService scripted(storedPatient(stored));
        client.addAcquisition(patient.get(), source / "");
        EXPECT_THAT(scripted.requests().at(7),
                    AllOf(HasSubstr("<ns1:LaboID>9<"), HasSubstr("<ns1:StructureType>Liver<")))
            << stored;
    }
}

TEST_F(StoredRecord, APipelineThatContainsItselfIsNotSentBack)
{
    const Patient patient = makePatient("Dupont", {9});
    for (const std::string content : {"<ProcessObjects><WSProcessObject href='#p'/></ProcessObjects>",
                                      "<Links><WSLink><ProcessObjectIn href='#p'/></WSLink></Links>"}) {
        const ScriptedService scripted(
            storedPatient(withAcquisition("<Pipeline id='p'>" + content + "</Pipeline>")));
        EXPECT_THAT(observe([&] { client.addAcquisition(patient.get(), source / ""); }).message,
                    HasSubstr(latin1("il se contient lui-même")));
        EXPECT_THAT(joined(scripted.operations()),
                    testing::EndsWith("CloseSession, GetSession, CloseSession"));
    }
}

TEST_F(StoredRecord, ANilOutputImageKeepsItsPortWhenSentBack)
{
    source.write("9/image", "");
    const ScriptedService scripted(storedPatient(
        withAcquisition("<Pipeline><OutputImages><WSImage xsi:nil='true'/></OutputImages></Pipeline>")));
    client.addAcquisition(makePatient("Dupont", {9}).get(), source / "");
    EXPECT_THAT(scripted.requests().at(7), testing::ContainsRegex("<ns1:OutputImages[^>]*><ns1:WSImage"));
}

TEST_F(StoredRecord, ABadOneFailsTheFetchAndClosesTheSession)
{
    const std::pair<const char*, const char*> cases[] = {
        {"<Image><FileName>../../outside</FileName></Image>", "il sort du dossier racine"},
        {"<Image/>", "dbkro download : erreur d'ouverture du fichier "},
        {"<Image><BufferSize><double>NaN</double></BufferSize></Image>", "BufferSize hors limites"},
    };
    target.write("a/b/kept", "kept");
    for (const auto& [acquisition, cause] : cases) {
        const ScriptedService scripted(storedPatient(withAcquisition(acquisition)));
        EXPECT_THAT(
            observe([&] { client.getPatient("", "", "", target / "a/b"); }).message,
            AllOf(testing::StartsWith("Impossible d'obtenir le patient. Cause : "), HasSubstr(cause)));
        EXPECT_EQ(joined(scripted.operations()), "GetSession, GetPatientFromDB, CloseSession");
        EXPECT_EQ(target.files(), (Files{{"a/b/kept", "kept"}}));
    }
}

TEST_F(StoredRecord, AnAnswerWithoutListOrWithoutTheAcquisitionIsNoFailure)
{
    const ScriptedService scripted(Script{{"GetAcquisitionFromDB", "<GetAcquisitionFromDBResult>" +
                                                                       withAcquisition("<LaboID>8</LaboID>") +
                                                                       "</GetAcquisitionFromDBResult>"}});
    EXPECT_EQ(outlines(client.getPatientsList()), "");
    EXPECT_EQ(outline(*Patient(client.getAcquisition(7, target / ""))), " :8");
    EXPECT_EQ(target.files(), Files());
}

TEST_F(StoredRecord, AHospitalMayLackItsName)
{
    const ScriptedService scripted(
        Script{{"GetAllHospitals", "<GetAllHospitalsResult><WSHopital><HopitalID>4</HopitalID>"
                                   "<Ville>Lyon</Ville></WSHopital></GetAllHospitalsResult>"}});
    EXPECT_THAT(*kro::OwnedList<dbkro::Hopital>(client.getAllHospitals())->at(0),
                testing::FieldsAre(4, "", "Lyon"));
}

} // namespace
