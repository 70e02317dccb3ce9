#pragma once

#include <kro/CParam.hpp>
#include <kro/CStudy.hpp>

#include <vector>

namespace kro {

/// Root of a patient tree; deleting it frees the whole tree.
///
/// Throughout the tree a parent owns its children, its lists may hold null entries, and a constructor
/// that takes a parent only stores it: whoever builds the child appends it.
class CPatient : public CParam {
public:
    CPatient(std::string name, std::string firstname, std::string idDicom, std::string birthdate, bool sex,
             std::string parentBase)
        : name(std::move(name)), firstname(std::move(firstname)), idDicom(std::move(idDicom)),
          birthdate(std::move(birthdate)), sex(sex), parentBase(std::move(parentBase))
    {
        studies.reserve(1);
    }
    CPatient(const CPatient&) = delete;
    CPatient& operator=(const CPatient&) = delete;
    ~CPatient() override;

    std::string name;
    std::string firstname;
    std::string idDicom;
    std::string birthdate;
    bool sex;                     ///< True for male.
    std::string parentBase;       ///< The hospital's database.
    int dbID = -1;                ///< -1 when the record does not come from the database.
    std::vector<CStudy*> studies; ///< Owned.
};

} // namespace kro
