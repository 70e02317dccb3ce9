#pragma once

#include <dbkro/soap/Messages.hpp>

#include <algorithm>
#include <string>

/// A default context whose calls go nowhere: it keeps what is sent and receives a prepared response.
class MemoryContext : public soap {
public:
    explicit MemoryContext(std::string response = {})
    {
        answer(std::move(response));
        fconnect = [](soap*, const char*, const char*, int) { return SOAP_OK; };
        fsend = [](soap* context, const char* bytes, std::size_t size) {
            auto& self = static_cast<MemoryContext&>(*context);
            self.sent.append(bytes, size);
            return self.sent.size() > self.sendLimit ? SOAP_EOF : SOAP_OK;
        };
        frecv = [](soap* context, char* bytes, std::size_t size) {
            auto& self = static_cast<MemoryContext&>(*context);
            const std::size_t count =
                self.m_response.copy(bytes, std::min(size, self.slice), self.m_received);
            self.m_received += count;
            return count;
        };
    }

    ~MemoryContext()
    {
        soap_destroy(this);
        soap_end(this);
    }

    /// Prepares the next exchange.
    void answer(std::string response)
    {
        m_response = std::move(response);
        m_received = 0;
        sent.clear();
    }

    std::string sent;
    std::size_t sendLimit = std::string::npos;
    /// The most that one read brings.
    std::size_t slice = std::string::npos;

private:
    std::string m_response;
    std::size_t m_received = 0;
};
