#pragma once

#include <dbkro/soap/Messages.hpp>
#include <dbkro/wrappers/ParamWrapper.hpp>

#include <forward_list>
#include <memory>
#include <string>
#include <vector>

namespace dbkro::detail {

/// Holds what was made for one record. A record's own fields cannot say what it owns: they also point to
/// the model's texts and to records that stand elsewhere in the tree.
class RecordOwner {
public:
    virtual ~RecordOwner() = default;

    template <class Record>
    Record* own(Record* record)
    {
        m_records.push_back(std::unique_ptr<xsd__anyType>(record));
        return record;
    }

    std::string* copy(std::string text) { return &m_texts.emplace_front(std::move(text)); }

    /// Owns `item` and appends it to `list`, which is created with its first item.
    template <class List, class Item>
    void append(List*& list, Item* item)
    {
        own(item);
        if (!list)
            list = own(new List);
        list->items.push_back(item);
    }

    /// Appends `convert(entry, arguments...)` for each entry that is not null.
    template <class List, class Entries, class Convert, class... Arguments>
    void fill(List*& list, const Entries& entries, Convert convert, Arguments... arguments)
    {
        for (auto* entry : entries)
            if (entry)
                append(list, convert(entry, arguments...));
    }

private:
    std::vector<std::unique_ptr<xsd__anyType>> m_records;
    std::forward_list<std::string> m_texts;
};

/// A record made by a wrapper: on the wire a plain `Record`, but deleting it frees what it owns.
template <class Record>
class Built final : public Record, public RecordOwner {
};

template <class Record>
std::unique_ptr<Built<Record>> build()
{
    return std::make_unique<Built<Record>>();
}

template <class Record>
void setParameters(Built<Record>& record, kro::CParam& object)
{
    if (!object.params.empty())
        record.ParamElements = record.own(ParamWrapper::getWSParam(&object));
}

/// That field of a received record, created when it is absent. freeAdditions frees it.
template <class Record>
Record& created(Record*& field)
{
    if (!field)
        field = build<Record>().release();
    return *field;
}

} // namespace dbkro::detail
