#pragma once

#include <soap/MemoryContext.hpp>

#include <string>

inline constexpr const char* anywhere = "http://service/";

/// With prefixes that are not the library's, and the service's namespace as the default one.
inline std::string envelope(const std::string& body, const std::string& header = {})
{
    return "<?xml version='1.0'?><e:Envelope xmlns:e='http://www.w3.org/2003/05/soap-envelope'"
           " xmlns:c='http://www.w3.org/2003/05/soap-encoding' "
           "xmlns:i='http://www.w3.org/2001/XMLSchema-instance'"
           " xmlns:x='http://www.w3.org/2001/XMLSchema' xmlns='" SERVICE_NAMESPACE "'>" +
           header + "<e:Body>" + body + "</e:Body></e:Envelope>";
}

inline std::string element(const std::string& name, const std::string& content)
{
    return '<' + name + '>' + content + "</" + name + '>';
}

/// The response of `operation` with that result, and `after` behind it in the body.
inline std::string resultOf(const std::string& operation, const std::string& result,
                            const std::string& after = {})
{
    return envelope(element(operation + "Response", element(operation + "Result", result)) + after);
}

/// Calls `stub` with an empty request.
template <class Request, class Response>
int call(int (*stub)(soap*, const char*, const char*, Request*, Response*), soap& context, Response& response,
         const char* endpoint = anywhere)
{
    Request request;
    return stub(&context, endpoint, nullptr, &request, &response);
}
