// The client object and its sessions. Its operations are in read.cpp, write.cpp and transfer.cpp.
#include <dbkro/dbkro.hpp>
#include <dbkro/detail/Session.hpp>
#include <dbkro/soap/TransientStorage.hpp>
#include <dbkro/soap/detail/hooks.hpp>
#include <kro/terminalText.hpp>

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace dbkro {
namespace {

/// A service may echo the identifier in its fault, which the client shows.
std::string withoutIdentifier(std::string text, const std::string& sessionId)
{
    static const std::string mask = "[identifiant de session]";
    if (sessionId.empty())
        return text;
    for (std::size_t at = 0; (at = text.find(sessionId, at)) != std::string::npos; at += mask.size())
        text.replace(at, sessionId.size(), mask);
    return text;
}

/// Frees the failed response first: it may be what took the memory that the message needs.
[[noreturn]] void failSessionCall(TransientStorage& response, dbkro& client, const char* line,
                                  const char* prefix)
{
    response.drop();
    const std::string cause = client.get_soap_error();
    progress(line);
    client.getLastError();
    progress("");
    throw dbkroException(prefix + cause);
}

} // namespace

// The context's own constructor and destructor call soap_init and soap_done.
dbkro::dbkro() = default;

dbkro::~dbkro()
{
    soap_destroy(&m_soap);
    soap_end(&m_soap);
}

std::string dbkro::openSession(bool bCreateTransaction)
{
    _ns1__GetSession request;
    request.bCreateTransaction = bCreateTransaction;
    _ns1__GetSessionResponse response;
    TransientStorage failedResponse(m_soap, TransientStorage::ASuccess);
    int status = soap_call___ns2__GetSession(&m_soap, nullptr, nullptr, &request, &response);
    if (status == SOAP_OK && (!response.GetSessionResult || response.GetSessionResult->empty()))
        status = soap_receiver_fault(&m_soap, "le service n'a pas fourni d'identifiant de session", nullptr);
    if (status != SOAP_OK)
        failSessionCall(failedResponse, *this, "Getting Session.......Failed ",
                        "dbkro openSession : erreur d'ouverture de session. Cause : ");

    progress("Getting Session .......Succeeded ");
    m_sessionId = *response.GetSessionResult;
    m_transferSize = response.iTransfertSize;
    return m_sessionId;
}

void dbkro::closeSession(bool bTransactionOK)
{
    _ns1__CloseSession request;
    request.sSessionId = &m_sessionId;
    request.bTransactionOK = bTransactionOK;
    _ns1__CloseSessionResponse response;
    TransientStorage failedResponse(m_soap, TransientStorage::ASuccess);
    if (soap_call___ns2__CloseSession(&m_soap, nullptr, nullptr, &request, &response) != SOAP_OK)
        failSessionCall(failedResponse, *this, "Close Session.......Failed ",
                        "dbkro closeSession : erreur de fermeture de session. Cause : ");
    progress("Close Session .......Succeeded ");
}

std::vector<std::string> dbkro::closeAllSessions()
{
    _ns1__CloseAllSessions request;
    _ns1__CloseAllSessionsResponse response;
    TransientStorage failedResponse(m_soap, TransientStorage::ASuccess);
    if (soap_call___ns2__CloseAllSessions(&m_soap, nullptr, nullptr, &request, &response) != SOAP_OK) {
        failedResponse.drop();
        progress("CloseAllSessions ......Failed");
        throw dbkroException("dbkro closeAllSessions : erreur de fermetures des sessions. Cause : " +
                             get_soap_error());
    }
    progress("CloseAllSessions .......Succeeded");
    return response.CloseAllSessionsResult ? response.CloseAllSessionsResult->items
                                           : std::vector<std::string>();
}

std::string dbkro::get_soap_error()
{
    if (m_soap.error == SOAP_OK)
        return {};
    const char* text = *soap_faultstring(&m_soap);
    return text ? withoutIdentifier(text, m_sessionId) : "[erreur soap inconnue]";
}

std::string dbkro::getLastError()
{
    std::ostringstream fault;
    soap_stream_fault(&m_soap, fault);
    // A fault that did not come from the service may be one of reaching it, or the client's refusal of what
    // it answered: say where it was sought, as the calls choose, since the runtime forgets the address once
    // the connection is closed.
    const bool serviceFault =
        m_soap.error == SOAP_FAULT || m_soap.error == SOAP_SVR_FAULT || m_soap.error == SOAP_CLI_FAULT;
    if (m_soap.error != SOAP_OK && (!serviceFault || detail::refusedHere(&m_soap))) {
        const char* variable = std::getenv("DBKRO_ENDPOINT");
        if (variable && *variable)
            fault << "Adresse du service essay\351e : " << variable
                  << " (variable d'environnement DBKRO_ENDPOINT)\n";
        else
            fault << "Adresse du service essay\351e : " DBKRO_DEFAULT_ENDPOINT " (adresse int\351gr\351e ; "
                     "la variable d'environnement DBKRO_ENDPOINT en donne une autre)\n";
    }
    std::fputs(kro::terminalText(withoutIdentifier(fault.str(), m_sessionId)).c_str(), stderr);
    return {};
}

} // namespace dbkro
