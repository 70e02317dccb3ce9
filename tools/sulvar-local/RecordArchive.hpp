#pragma once

#include <dbkro/soap/Messages.hpp>

#include <string>
#include <string_view>

namespace sulvar {

/// Turns records into the XML that is stored, and back. What it reads or creates lives until `clear`.
class RecordArchive {
public:
    ~RecordArchive() { clear(); }

    /// `record` must hold no cycle.
    std::string write(const xsd__anyType& record);

    template <class Record>
    Record* read(std::string_view xml)
    {
        Record* record = create<Record>();
        readInto(*record, xml);
        return record;
    }

    template <class Record>
    Record* create()
    {
        auto* record = static_cast<Record*>(instantiate(Record().soap_type()));
        record->soap_default(&m_context);
        return record;
    }

    /// Creates `list` with its first item.
    template <class List, class Item>
    Item* append(List*& list, Item* item)
    {
        if (!list)
            list = create<List>();
        list->items.push_back(item);
        return item;
    }

    std::string* createText(std::string_view text);

    void clear();

private:
    void* instantiate(int type);
    void readInto(xsd__anyType& record, std::string_view xml);

    soap m_context;
};

} // namespace sulvar
