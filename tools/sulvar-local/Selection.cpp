#include <sulvar-local/Refusal.hpp>
#include <sulvar-local/Selection.hpp>

#include <algorithm>
#include <map>

namespace sulvar {
namespace {

struct Field {
    const char* column;
    bool isDate = false;
};

const std::map<std::string, Field> fields = {
    {"Name", {"p.name"}},
    {"Firstname", {"p.firstname"}},
    {"IDDicom", {"p.id_dicom"}},
    {"Birthday", {"p.birth_day_digits", true}},
    {"Hopital", {"s.hospital"}},
    {"Modality", {"s.modality"}},
    {"Acquisition_Zo", {"s.zone"}},
    {"LaboID", {"a.labo_id"}},
    {"Date", {"a.day_digits", true}},
};

const std::map<std::string, const char*> comparisons = {
    {"like", " LIKE ?"}, {"=", " = ?"}, {">=", " >= ?"}, {"<=", " <= ?"}};

} // namespace

Selection Selection::ofIdentity(const std::string& name, const std::string& firstname,
                                const std::string& birthday)
{
    return {"p.name = ? AND p.firstname = ? AND p.birthday = ?", {name, firstname, birthday}};
}

Selection Selection::ofPatient(std::int64_t objectID)
{
    return {"p.id = ?", {objectID}};
}

Selection Selection::ofStudy(std::int64_t objectID)
{
    return {"s.id = ?", {objectID}};
}

Selection Selection::ofAcquisition(unsigned int laboID)
{
    return {"a.labo_id = ?", {laboID}};
}

Selection Selection::ofPatientHolding(unsigned int laboID)
{
    return {"p.id = (SELECT patient FROM studies JOIN acquisitions ON study = studies.id WHERE labo_id = ?)",
            {laboID}};
}

Selection Selection::ofCriteria(const std::vector<std::string>& triples)
{
    if (triples.size() % 3 != 0)
        throw Refusal("criteria come in threes: field, operator, value");

    Selection selection;
    for (std::size_t i = 0; i < triples.size(); i += 3) {
        const auto field = fields.find(triples[i]);
        if (field == fields.end())
            throw Refusal("unknown field: " + triples[i]);
        const auto comparison = comparisons.find(triples[i + 1]);
        if (comparison == comparisons.end())
            throw Refusal("unknown operator: " + triples[i + 1]);
        Value value = triples[i + 2];
        if (field->second.isDate && comparison->first != "like")
            value = dayDigits(triples[i + 2]);
        if (std::holds_alternative<std::nullptr_t>(value))
            throw Refusal("not a date: " + triples[i + 2]);

        selection.condition += std::string(" AND ") + field->second.column + comparison->second;
        selection.values.push_back(std::move(value));
    }
    return selection;
}

Value dayDigits(const std::string& date)
{
    std::string day = date.substr(0, 10);
    if (day.size() == 10 && day[4] == '-' && day[7] == '-')
        day.erase(7, 1).erase(4, 1);
    day.resize(8);
    if (!std::all_of(day.begin(), day.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return nullptr;
    return day;
}

} // namespace sulvar
