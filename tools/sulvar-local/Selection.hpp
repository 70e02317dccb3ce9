#pragma once

#include <sulvar-local/Database.hpp>

namespace sulvar {

/// An SQL condition on the tables `p`, `s` and `a` (patients, their studies, their acquisitions). What
/// comes from a request is in `values` only.
struct Selection {
    std::string condition = "1";
    Values values;

    static Selection ofIdentity(const std::string& name, const std::string& firstname,
                                const std::string& birthday);
    static Selection ofPatient(std::int64_t objectID);
    static Selection ofStudy(std::int64_t objectID);
    static Selection ofAcquisition(unsigned int laboID);
    static Selection ofPatientHolding(unsigned int laboID);

    /// What meets all the (field, operator, value) triples. Throws Refusal for an incomplete triple, an
    /// unknown field or operator, or a date that is none.
    static Selection ofCriteria(const std::vector<std::string>& triples);
};

/// The day of a date written YYYYMMDD or YYYY-MM-DD, whatever follows, as eight digits; else NULL.
Value dayDigits(const std::string& date);

} // namespace sulvar
