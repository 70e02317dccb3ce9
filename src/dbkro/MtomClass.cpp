/*
 * Sends or fetches one chunk per SOAP call, each call on a context of its own. What gSOAP reads
 * belongs to that context and is freed with it, so Download copies the chunk into an OwnedData
 * before it passes it to Upload and returns it.
 */
#include <dbkro/MtomClass.hpp>
#include <dbkro/soap/detail/hooks.hpp>
#include <kro/terminalText.hpp>

#include <cstdio>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <vector>

namespace dbkro {
namespace {

/// A context that also frees what it has read.
struct Context : soap {
    ~Context()
    {
        // Deletes the C++ objects first, then the remaining data, before the base destructor ends
        // the context.
        soap_destroy(this);
        soap_end(this);
    }
};

// Holds the bytes that __ptr points at, so both last equally long.
struct OwnedData final : xsd__base64Binary {
    std::vector<unsigned char> bytes;
};

/// The call's fault on standard error, in the terminal's encoding.
void printFault(soap& context)
{
    std::ostringstream fault;
    soap_stream_fault(&context, fault);
    std::fputs(kro::terminalText(fault.str()).c_str(), stderr);
}

} // namespace

void MtomClass::Upload(xsd__base64Binary* data, std::string* target, std::string*, std::string*)
{
    Context context;
    _ns1__UploadFile request;
    request.sRelativeFilePath = target;
    request.arData = data;
    _ns1__UploadFileResponse response;
    if (soap_call___ns2__UploadFile(&context, nullptr, nullptr, &request, &response) == SOAP_OK) {
        std::cout << "Copying file.......Succeeded " << std::endl;
    } else {
        printFault(context);
        std::cout << "Copying file.......Failed " << std::endl;
    }
}

xsd__base64Binary* MtomClass::Download(std::string* source, std::string* second, std::string* target,
                                       std::string* fourth)
{
    Context context;
    auto result = std::make_unique<OwnedData>();
    _ns1__DownloadFile request;
    request.sRelativeFilePath = source;
    _ns1__DownloadFileResponse response;
    // The result holds no bytes yet on either path that comes here, so the caller gets an empty
    // object, not a null pointer.
    const auto failed = [&] {
        printFault(context);
        std::cout << "Transfering Data.......Failed " << std::endl;
        return result.release();
    };
    if (soap_call___ns2__DownloadFile(&context, nullptr, nullptr, &request, &response) != SOAP_OK)
        return failed();

    std::cout << "transfering file.......Succeeded " << std::endl;
    if (const xsd__base64Binary* chunk = response.DownloadFileResult; chunk && chunk->__ptr) {
        try {
            result->bytes.assign(chunk->__ptr, chunk->__ptr + chunk->__size);
        } catch (const std::bad_alloc&) {
            // The copy did not fit beside the chunk: the chunk goes first, so that telling the failure finds
            // memory.
            soap_destroy(&context);
            // The chunk is gone from here on; failed() uses only the context and the result.
            soap_end(&context);
            detail::outOfMemory(&context);
            return failed();
        }
        result->__ptr = result->bytes.data();
        result->__size = chunk->__size;
    }
    // A failed upload is only printed, and the fetched bytes are returned all the same.
    Upload(result.get(), target, second, fourth);
    return result.release();
}

} // namespace dbkro
