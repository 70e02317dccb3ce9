#include <sulvar-local/RecordArchive.hpp>

#include <sstream>
#include <stdexcept>

namespace sulvar {
namespace {

constexpr const char* rootTag = "ns1:Record";

} // namespace

std::string RecordArchive::write(const xsd__anyType& record)
{
    std::ostringstream stream;
    m_context.os = &stream;
    soap_begin(&m_context);
    const bool failed = soap_begin_send(&m_context) || record.soap_put(&m_context, rootTag, nullptr) ||
                        soap_end_send(&m_context);
    m_context.os = nullptr;
    if (failed)
        throw std::runtime_error("a record cannot be written");
    return stream.str();
}

std::string* RecordArchive::createText(std::string_view text)
{
    return &static_cast<std::string*>(instantiate(SOAP_TYPE_std__string))->assign(text);
}

void RecordArchive::clear()
{
    soap_destroy(&m_context);
    soap_end(&m_context);
}

void* RecordArchive::instantiate(int type)
{
    if (void* object = soap_instantiate(&m_context, type, nullptr, nullptr, nullptr))
        return object;
    throw std::bad_alloc();
}

void RecordArchive::readInto(xsd__anyType& record, std::string_view xml)
{
    std::istringstream stream{std::string(xml)};
    m_context.is = &stream;
    soap_begin(&m_context);
    const bool failed = soap_begin_recv(&m_context) || !record.soap_get(&m_context, rootTag, nullptr) ||
                        soap_end_recv(&m_context);
    m_context.is = nullptr;
    if (failed)
        throw std::runtime_error("a stored record is damaged");
}

} // namespace sulvar
