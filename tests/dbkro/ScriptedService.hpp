#pragma once

#include <support/RawResponder.hpp>

#include <cstdlib>
#include <map>

/// A service that gives each operation a fixed answer, for what the local one would never send.
/// DBKRO_ENDPOINT names it from its construction on.
class ScriptedService : public RawResponder {
public:
    /// From an operation to the children of its response element, which is empty for the others.
    using Script = std::map<std::string, std::string>;

    explicit ScriptedService(Script script)
        : ScriptedService([script = withSession(std::move(script))](const std::string& request) mutable {
              const std::string operation = operationOf(request);
              return http(envelope('<' + operation + "Response>" + script[operation] + "</" + operation +
                                   "Response>"));
          })
    {
    }

    explicit ScriptedService(Answer answer) : RawResponder(std::move(answer))
    {
        setenv("DBKRO_ENDPOINT", endpoint().c_str(), 1);
    }

    static std::string envelope(const std::string& body)
    {
        return "<e:Envelope xmlns:e='http://www.w3.org/2003/05/soap-envelope' "
               "xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xmlns='" DBKRO_SERVICE_NAMESPACE
               "'><e:Body>" +
               body + "</e:Body></e:Envelope>";
    }

    std::vector<std::string> operations() const
    {
        std::vector<std::string> names;
        for (const std::string& request : requests())
            names.push_back(operationOf(request));
        return names;
    }

private:
    static Script withSession(Script script)
    {
        script.emplace("GetSession", "<GetSessionResult>secret-42</GetSessionResult>");
        return script;
    }

    static std::string operationOf(const std::string& request)
    {
        const std::size_t begin = request.find("<ns1:") + 5;
        return request.substr(begin, request.find_first_of(" />", begin) - begin);
    }
};
