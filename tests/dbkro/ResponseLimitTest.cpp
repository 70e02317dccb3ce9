// The limits on what one response may be: its length, which the user sets, and what its records may unfold
// into, which follows from its length.
#include "ClientFixture.hpp"
#include "ScriptedService.hpp"

#include <support/CraftedResponses.hpp>
#include <support/TempFolder.hpp>

namespace {

using testing::HasSubstr;
using Script = ScriptedService::Script;

const std::string listFailed = "dbkro::getAllPatients : impossible d'obtenir la liste des patients. Cause : ";

/// A setting for the length of every response, unset again at the end of the test.
class LengthSetting {
public:
    LengthSetting(const char* name, const std::string& value) : m_name(name)
    {
        setenv(name, value.c_str(), 1);
    }
    ~LengthSetting() { unsetenv(m_name); }
    LengthSetting(const LengthSetting&) = delete;
    LengthSetting& operator=(const LengthSetting&) = delete;

private:
    const char* m_name;
};

/// The message of listing the patients, empty on success, and the operations that reached the service.
std::pair<std::string, std::string> listPatients(const ScriptedService& service)
{
    const Outcome outcome = observe([] {
        dbkro::dbkro client;
        const kro::OwnedList<kro::CPatient> patients(client.getPatientsList());
    });
    return {outcome.message, joined(service.operations())};
}

TEST(ResponseLimit, ASettingThatIsNoPlainNumberFailsTheFirstCallAndNamesIt)
{
    const ScriptedService service(Script{{"GetAllPatients", "<GetAllPatientsResult/>"}});
    const std::string overflow = "18446744073709551616";
    for (const std::string& value :
         {std::string("abc"), std::string("1e9"), std::string("-1"), std::string("-5"), std::string(" 5"),
          std::string("5 "), std::string("+5"), std::string("0x10"), overflow, overflow + "0"}) {
        const LengthSetting setting("DBKRO_MAX_RESPONSE", value);
        EXPECT_EQ(
            listPatients(service).first,
            openFailed + "DBKRO_MAX_RESPONSE vaut \"" + value +
                latin1("\", qui n'est pas un nombre d'octets : seuls des chiffres décimaux y sont permis"));
    }
    EXPECT_EQ(joined(service.operations()), "") << "no call may go out";

    // The largest number that fits is a limit, and so is each spelling of a number in digits.
    for (const char* value : {"", "0", "18446744073709551615", "000000000000000000000001000000"}) {
        const LengthSetting setting("DBKRO_MAX_RESPONSE", value);
        EXPECT_EQ(listPatients(service).first, "") << value;
    }
    const LengthSetting setting("DBKRO_MAX_RESPONSE", "0099");
    EXPECT_THAT(listPatients(service).first, HasSubstr(latin1("elle dépasse 99 octets")));
}

TEST(ResponseLimit, HoldsAResponseOfItsLengthAndRefusesOneByteMore)
{
    const std::string list =
        "<GetAllPatientsResult>" + crafted::honestPatients(3) + "</GetAllPatientsResult>";
    const ScriptedService service(Script{{"GetAllPatients", list}});
    // What the runtime counts: the whole HTTP response, head included.
    const std::size_t length =
        RawResponder::http(
            ScriptedService::envelope("<GetAllPatientsResponse>" + list + "</GetAllPatientsResponse>"))
            .size();
    const auto limitedTo = [&](std::size_t limit) {
        const LengthSetting setting("DBKRO_MAX_RESPONSE", std::to_string(limit));
        return listPatients(service);
    };
    EXPECT_EQ(limitedTo(length + 1).first, "");
    EXPECT_EQ(limitedTo(length).first, "");
    const auto [message, operations] = limitedTo(length - 1);
    // What it announces is the limit that takes it, as above.
    EXPECT_EQ(message, listFailed + latin1("réponse refusée : elle dépasse ") + std::to_string(length - 1) +
                           latin1(" octets, la longueur que permet DBKRO_MAX_RESPONSE ; avec son en-tête "
                                  "HTTP, elle en annonce ") +
                           std::to_string(length));
    EXPECT_THAT(operations, testing::EndsWith("GetAllPatients, CloseSession"));
}

TEST(ResponseLimit, AChunkHasALimitOfItsOwn)
{
    const support::TempFolder root;
    const std::string chunk = "<DownloadFileResult>" + std::string(4000, 'A') +
                              "</DownloadFileResult><iTotalSize>3000</iTotalSize><bEnd>true</bEnd>";
    const ScriptedService service(
        Script{{"GetAcquisitionFromDB",
                "<GetAcquisitionFromDBResult><Studies><WSStudy><Acquisitions><WSAcquisition><LaboID>7</"
                "LaboID><Image>"
                "<FileName>0/0/image</FileName></Image></WSAcquisition></Acquisitions></WSStudy></Studies>"
                "</GetAcquisitionFromDBResult>"},
               {"DownloadFile", chunk}});
    const auto fetch = [&] {
        return observe([&] {
                   dbkro::dbkro client;
                   delete client.getAcquisition(7, root / "");
               })
            .message;
    };
    {
        // Far below the chunk, which has its own limit.
        const LengthSetting setting("DBKRO_MAX_RESPONSE", "3000");
        EXPECT_EQ(fetch(), "");
    }
    const LengthSetting chunks("DBKRO_MAX_CHUNK", "4000");
    EXPECT_THAT(fetch(),
                HasSubstr(latin1("elle dépasse 4000 octets, la longueur que permet DBKRO_MAX_CHUNK")));
    const LengthSetting unreadable("DBKRO_MAX_CHUNK", "4k");
    EXPECT_THAT(fetch(), HasSubstr("DBKRO_MAX_CHUNK vaut \"4k\""));
    EXPECT_EQ(root.files(), (Files{{"0/0/image", std::string(3000, '\0')}}));
}

TEST(ResponseLimit, WhatAListMayUnfoldIntoGrowsWithEachResponse)
{
    // Large enough that their records need the grant of their response, and so many small records that the
    // grant must add to what a session starts with.
    std::string small;
    for (int i = 0; i < 3000; ++i)
        small += "<WSPatient><Name>p" + std::to_string(i) + "</Name></WSPatient>";
    for (const auto& [patients, count] :
         {std::pair(crafted::honestPatients(200), 200u), std::pair(small, 3000u)}) {
        const ScriptedService service(
            Script{{"GetAllPatients", "<GetAllPatientsResult>" + patients + "</GetAllPatientsResult>"}});
        std::size_t read = 0;
        const Outcome outcome = observe([&] {
            dbkro::dbkro client;
            const kro::OwnedList<kro::CPatient> list(client.getPatientsList());
            read = list->size();
        });
        EXPECT_EQ(outcome.message, "");
        EXPECT_EQ(read, count);
    }
}

} // namespace
