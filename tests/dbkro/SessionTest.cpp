/*
 * Runs the session calls of the client and checks what they return, throw, print and send. Most
 * tests use the fixture's `client` and `service`; where an answer must be malformed or chosen to
 * the byte, a ScriptedService takes the place of `service`. Constructing one redirects
 * DBKRO_ENDPOINT, and the client follows the variable from call to call, so a test that wants
 * `service` back has to set it again. observe() runs the calls and hands back the error message
 * and both output streams, which the tests compare with the expected texts.
 */
#include "ClientFixture.hpp"
#include "ScriptedService.hpp"

#include <support/CharacterType.hpp>

namespace {

using testing::AllOf;
using testing::HasSubstr;
using testing::StartsWith;
using Script = ScriptedService::Script;
using Session = ClientFixture;

TEST_F(Session, OpensAndClosesWithoutShowingItsIdentifier)
{
    std::string first;
    std::string second;
    const Outcome outcome = observe([&] {
        first = client.openSession(true);
        client.closeSession(true);
        second = client.openSession(false);
        // The first session was closed above, so only the second is left to be listed.
        EXPECT_EQ(client.closeAllSessions(), Texts{second});
        EXPECT_EQ(client.get_soap_error() + client.getLastError(), "");
    });
    EXPECT_NE(first, second);
    // The output is compared as a whole, so an identifier printed anywhere in it would fail the
    // test.
    EXPECT_EQ(outcome.out,
              sessionOpened + sessionClosed + sessionOpened + "CloseAllSessions .......Succeeded\n");
    EXPECT_EQ(outcome.message + outcome.err, "");
    EXPECT_EQ(joined(service.takeCallLines()),
              "GetSession true, CloseSession true, GetSession false, CloseAllSessions");
}

TEST_F(Session, AFaultGivesItsLinesAndItsReason)
{
    // Opened before the fault is injected, so that there is a former session which the failed
    // opening could lose.
    client.openSession(false);
    service.inject({"GetSession"});
    Outcome outcome = observe([&] { client.openSession(false); });
    EXPECT_EQ(outcome.message, openFailed + "injected fault");
    EXPECT_EQ(outcome.out, "Getting Session.......Failed \n\n");
    EXPECT_THAT(outcome.err, HasSubstr("injected fault"));
    EXPECT_THAT(observe([&] { client.getLastError(); }).err, HasSubstr("injected fault"));
    EXPECT_NO_THROW(client.closeSession(false)) << "the former session is still the client's";

    // That session was closed just above, so a second close has nothing to close and must fail.
    outcome = observe([&] { client.closeSession(false); });
    EXPECT_EQ(outcome.message, closeFailed + "unknown session");
    EXPECT_EQ(outcome.out, "Close Session.......Failed \n\n");
    EXPECT_THAT(outcome.err, HasSubstr("unknown session"));

    service.inject({"CloseAllSessions"});
    outcome = observe([&] { client.closeAllSessions(); });
    EXPECT_EQ(outcome.message,
              "dbkro closeAllSessions : erreur de fermetures des sessions. Cause : injected fault");
    // Both streams together hold this one line: unlike the two failures above, this one prints no
    // fault text, and its cause is found in the message alone.
    EXPECT_EQ(outcome.out + outcome.err, "CloseAllSessions ......Failed\n");
}

// Adds a parameter to the fixture, the fault's XML, so that the test runs once for each spelling.
// Each names the identifier twice in its reason and once in its detail, so masking just the first
// occurrence is not enough.
class EchoingFault : public Session, public testing::WithParamInterface<const char*> {};

// A fault as SOAP 1.2 writes it, and with the children of a SOAP 1.1 fault inside a SOAP 1.2 envelope.
INSTANTIATE_TEST_SUITE_P(
    Spellings, EchoingFault,
    testing::Values("<e:Fault><e:Code><e:Value>e:Sender</e:Value></e:Code><e:Reason><e:Text>"
                    "no secret-42, nor secret-42</e:Text></e:Reason><e:Detail><x>secret-42"
                    "</x></e:Detail></e:Fault>",
                    "<e:Fault><faultcode>e:Client</faultcode><faultstring>no secret-42, nor "
                    "secret-42</faultstring><detail><x>secret-42</x></detail></e:Fault>"));

TEST_P(EchoingFault, NeverShowsTheIdentifier)
{
    // GetSession hands out the identifier and a close without commit succeeds. Everything else, a
    // commit included, gets the fault that repeats the identifier.
    const ScriptedService echoing([](const std::string& request) {
        const auto has = [&](const char* text) { return request.find(text) != std::string::npos; };
        if (has("<ns1:GetSession>"))
            return RawResponder::http(ScriptedService::envelope(
                "<GetSessionResponse><GetSessionResult>secret-42</GetSessionResult></GetSessionResponse>"));
        if (has("<ns1:bTransactionOK>false"))
            return RawResponder::http(ScriptedService::envelope("<CloseSessionResponse/>"));
        return RawResponder::http(ScriptedService::envelope(GetParam()), 500);
    });
    client.openSession(false);
    const std::string masked = "no [identifiant de session], nor [identifiant de session]";
    // Looks for "secret" rather than the whole identifier, so a part of it left behind is found
    // too.
    const auto expectMasked = [&](const Outcome& outcome, const std::string& message) {
        EXPECT_EQ(outcome.message, message);
        EXPECT_THAT(outcome.err + outcome.out, testing::Not(HasSubstr("secret")));
    };
    Outcome outcome = observe([&] { client.closeSession(true); });
    expectMasked(outcome, closeFailed + masked);
    // Finding no identifier would also be true of an empty output; this shows that the reason was
    // printed, in its masked form.
    EXPECT_THAT(outcome.err, HasSubstr(masked));
    expectMasked(observe([&] { client.LaboIDExiste(7); }), "dbkro LaboIDExiste : erreur SOAP : " + masked);
    expectMasked(observe([&] { client.closeAllSessions(); }),
                 "dbkro closeAllSessions : erreur de fermetures des sessions. Cause : " + masked);
    outcome = observe([&] { client.getLastError(); });
    expectMasked(outcome, "");
    EXPECT_THAT(outcome.err, HasSubstr("[identifiant de session]"));
}

TEST_F(Session, PostsSoap12ToTheEndpointWithTheOperationsAction)
{
    // An empty script still answers GetSession, with "secret-42", as ScriptedService adds that
    // itself. The other operations get an empty response element, hence the empty list from
    // closeAllSessions().
    const ScriptedService scripted(Script{});
    EXPECT_EQ(client.openSession(true), "secret-42");
    client.closeSession(false);
    EXPECT_EQ(client.closeAllSessions(), Texts());
    EXPECT_THAT(scripted.requests().at(0),
                AllOf(StartsWith("POST /sulvar/Sulvar.asmx HTTP/1.1\r\n"),
                      HasSubstr("\r\nContent-Type: application/soap+xml; charset=utf-8"),
                      HasSubstr("\r\nSOAPAction: \"" DBKRO_SERVICE_NAMESPACE "GetSession\"\r\n")));
    // The second request is the CloseSession, which must carry the identifier that the first one
    // obtained.
    EXPECT_THAT(scripted.requests().at(1), HasSubstr("<ns1:sSessionId>secret-42</ns1:sSessionId>"));
}

TEST_F(Session, EveryTransportFailureHasACauseAndLeavesTheClientUsable)
{
    // Expects the opening to fail for `cause`, then turns the same client back to the fixture's
    // service and makes an ordinary call, which must work. The endpoint stays there afterwards, so
    // each case has to redirect it before calling this.
    const auto expectFailure = [&](const char* cause) {
        const std::string message = observe([&] { client.openSession(false); }).message;
        EXPECT_THAT(message, AllOf(StartsWith(openFailed), HasSubstr(cause)));
        setenv("DBKRO_ENDPOINT", service.endpoint().c_str(), 1);
        EXPECT_FALSE(client.LaboIDExiste(1)) << message;
    };
    const auto soap = [](const std::string& body, int status = 200) {
        return RawResponder::http(ScriptedService::envelope(body), status);
    };
    const std::string whole =
        soap("<GetSessionResponse><GetSessionResult>1</GetSessionResult></GetSessionResponse>");
    // Each answer with a part of the message it must lead to. The escapes \352 and \351 are ê and
    // é in Latin-1. The cut of 50 bytes takes the last three end tags, 43 bytes, and "Result>" of
    // the one before, so the text stops inside a tag.
    const std::pair<std::string, const char*> answers[] = {
        {"", "End of file"},
        {whole.substr(0, whole.size() - 50), "s'arr\352te avant la fin de son enveloppe"},
        {RawResponder::http("<html>Not here</html>", 404), "404"},
        // A page in place of an envelope, not well-formed: the status says what happened.
        {RawResponder::http("<!DOCTYPE html><html><body><p>Failed<br></body></html>", 500),
         "Error 500: HTTP 500 Internal Server Error"},
        {RawResponder::http("no XML at all"), "n'est pas du XML bien form\351"},
        {soap("<OtherResponse/>"), "tag name or namespace mismatch"},
        {soap("<GetSessionResponse><iTransfertSize>many</iTransfertSize></GetSessionResponse>"),
         "iTransfertSize"},
        {soap("<GetSessionResponse/>"), "pas fourni d'identifiant de session"},
        {soap("<e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code></e:Fault>", 500),
         "[erreur soap inconnue]"},
    };
    for (const auto& answer : answers) {
        // Made anew in each round: its constructor redirects the endpoint, which the previous
        // expectFailure() had set back.
        const ScriptedService scripted([&](const std::string&) { return answer.first; });
        expectFailure(answer.second);
    }
    setenv("DBKRO_ENDPOINT", "http://127.0.0.1:1/", 1);
    expectFailure("Connection refused");
}

TEST_F(Session, AFailureToReachTheServiceNamesTheEndpointTriedAndTheVariable)
{
    // Printed in the terminal's encoding.
    const support::CharacterType utf8("C.UTF-8");
    const std::string tried = "Adresse du service essayée : ";
    const std::string fromVariable = " (variable d'environnement DBKRO_ENDPOINT)\n";
    const ScriptedService misplaced([](const std::string&) { return RawResponder::http("<html/>", 404); });
    // Reached, but refused by the client.
    const ScriptedService refused([](const std::string&) { return RawResponder::http("no XML at all"); });
    // An empty variable counts as none: the built-in address is tried, and the line tells how to
    // give another. That row needs the call to the built-in address to fail as well.
    const struct {
        std::string variable;
        std::string line;
    } cases[] = {
        {"http://127.0.0.1:1/", tried + "http://127.0.0.1:1/" + fromVariable},
        {misplaced.endpoint(), tried + misplaced.endpoint() + fromVariable},
        {refused.endpoint(), tried + refused.endpoint() + fromVariable},
        {"", tried + DBKRO_DEFAULT_ENDPOINT +
                 " (adresse intégrée ; la variable d'environnement DBKRO_ENDPOINT en donne une autre)\n"},
    };
    for (const auto& row : cases) {
        // Needed in every row, as constructing `misplaced` and `refused` left the variable at the
        // latter.
        setenv("DBKRO_ENDPOINT", row.variable.c_str(), 1);
        const Outcome outcome = observe([&] { client.openSession(false); });
        EXPECT_THAT(outcome.message, StartsWith(openFailed)) << row.variable;
        // The address must be the last thing printed, after the lines of the error itself.
        EXPECT_THAT(outcome.err, testing::EndsWith(row.line)) << row.variable;
    }

    // The service was reached, and its own fault says why it refused, whatever its code.
    for (const char* code : {"e:Receiver", "e:Sender", "e:Other"}) {
        const ScriptedService refusing([&](const std::string&) {
            return RawResponder::http(ScriptedService::envelope(std::string("<e:Fault><e:Code><e:Value>") +
                                                                code +
                                                                "</e:Value></e:Code><e:Reason><e:Text>refused"
                                                                "</e:Text></e:Reason></e:Fault>"),
                                      500);
        });
        const Outcome outcome = observe([&] { client.openSession(false); });
        // Advice about the address would mislead here, since the answer came from the service
        // itself. So the fault's reason is printed and the address line is not.
        EXPECT_THAT(outcome.err, AllOf(HasSubstr("refused"), testing::Not(HasSubstr(tried)))) << code;
    }
}

} // namespace
