// Feeds bytes to the response readers. The first byte chooses the operation ('E' is the first one), the
// second how many bytes each read brings, and the rest is what the service answers.

#include <soap/MemoryContext.hpp>

#include <dbkro/soap/TransientStorage.hpp>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// Runs one operation on the bytes in the context, then uses the outcome: a response is written out
// again, an error is checked and printed.
template <class Request, class Response>
void exchange(MemoryContext& context, int (*stub)(soap*, const char*, const char*, Request*, Response*))
{
    // Declared first and so destroyed last, after the request and the response.
    const dbkro::TransientStorage storage(context);
    Request request;
    Response response;
    if (stub(&context, "http://service/", nullptr, &request, &response) == SOAP_OK) {
        // Writing the response follows every pointer that the reader left in it.
        context.sendLimit = 1 << 18;
        soap_begin_send(&context);
        response.soap_put(&context, "response", "");
        return;
    }
    const char* text = *soap_faultstring(&context);
    const bool isFault =
        context.error == SOAP_FAULT || context.error == SOAP_CLI_FAULT || context.error == SOAP_SVR_FAULT;
    // A failed call has to leave a text or one of the fault codes; aborting makes the fuzzer
    // report the input that breaks this.
    if (!text && !isFault)
        std::abort();
    char printed[256];
    soap_sprint_fault(&context, printed, sizeof printed);
}

// Turns a stub with its own request and response types into a function of one common type, which
// fits in the table below.
template <auto stub>
void call(MemoryContext& context)
{
    exchange(context, stub);
}

// The order is part of the input format: 'E' is 69, three times the 23 entries, so it picks the
// first and 'F' the second. Inserting an entry gives stored inputs another meaning.
constexpr void (*calls[])(MemoryContext&) = {
    call<soap_call___ns2__EnableLog>,
    call<soap_call___ns2__DisableLog>,
    call<soap_call___ns2__GetSession>,
    call<soap_call___ns2__CloseSession>,
    call<soap_call___ns2__CloseAllSessions>,
    call<soap_call___ns2__GetAllSessions>,
    call<soap_call___ns2__AddPatientToDB>,
    call<soap_call___ns2__GetPatientFromDB>,
    call<soap_call___ns2__UpdateDB>,
    call<soap_call___ns2__DeletePatientFromDB>,
    call<soap_call___ns2__DeletePatientFromDB2>,
    call<soap_call___ns2__GetAcquisitionFromDB>,
    call<soap_call___ns2__DeleteAcquisitionDataFromDB>,
    call<soap_call___ns2__DownloadFile>,
    call<soap_call___ns2__UploadFile>,
    call<soap_call___ns2__GetAllPatients>,
    call<soap_call___ns2__GetSelectedPatients>,
    call<soap_call___ns2__GetAllPatientsOnly>,
    call<soap_call___ns2__GetAllStudiesOfPatient>,
    call<soap_call___ns2__GetAllAcquisitionsOfStudy>,
    call<soap_call___ns2__GetAllHospitals>,
    call<soap_call___ns2__PatientExiste>,
    call<soap_call___ns2__UIDExiste>,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An input of exactly two bytes stands for an empty answer.
    if (size < 2)
        return 0;
    MemoryContext context(std::string(data + 2, data + size));
    // Adding one gives 1 to 256 bytes a read, never zero.
    context.slice = data[1] + 1;
    calls[data[0] % std::size(calls)](context);
    return 0;
}
