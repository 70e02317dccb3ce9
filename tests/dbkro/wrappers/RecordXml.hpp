#pragma once

#include <dbkro/soap/Messages.hpp>
#include <kro/DictionaryOrgan.hpp>

#include <gmock/gmock.h>

#include <memory>
#include <sstream>

template <class T>
std::unique_ptr<T> owned(T* object)
{
    return std::unique_ptr<T>(object);
}

/// Writes and reads single records as XML, starting from an empty organ dictionary.
class RecordXml : public testing::Test {
protected:
    RecordXml() { organs.clear(); }

    ~RecordXml() override
    {
        soap_destroy(&m_context);
        soap_end(&m_context);
    }

    std::string write(const xsd__anyType& record)
    {
        std::ostringstream stream;
        m_context.os = &stream;
        soap_begin_send(&m_context);
        record.soap_put(&m_context, "ns1:Record", nullptr);
        EXPECT_EQ(soap_end_send(&m_context), SOAP_OK);
        m_context.os = nullptr;
        return stream.str();
    }

    /// The record belongs to the fixture.
    template <class Record>
    Record* readDocument(const std::string& xml)
    {
        std::istringstream stream(xml);
        m_context.is = &stream;
        auto* record = static_cast<Record*>(
            soap_instantiate(&m_context, Record().soap_type(), nullptr, nullptr, nullptr));
        record->soap_default(&m_context);
        soap_begin_recv(&m_context);
        EXPECT_TRUE(record->soap_get(&m_context, "ns1:Record", nullptr)) << xml;
        EXPECT_EQ(soap_end_recv(&m_context), SOAP_OK);
        m_context.is = nullptr;
        return record;
    }

    /// From the record's children, written without prefix.
    template <class Record>
    Record* read(const std::string& children)
    {
        return readDocument<Record>("<Record xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance' xmlns='" +
                                    std::string(DBKRO_SERVICE_NAMESPACE) + "'>" + children + "</Record>");
    }

    void addOrgans(std::initializer_list<const char*> structureTypes)
    {
        for (const char* structureType : structureTypes)
            organs.emplace_back().structureType = structureType;
    }

    std::vector<kro::DictionaryOrgan>& organs = kro::DictionaryOrgan::m_vectAllOrgans;

private:
    soap m_context;
};
