#include <kro/CPatient.hpp>

namespace kro {

CPatient::~CPatient()
{
    for (; !studies.empty(); studies.pop_back())
        delete studies.back();
}

} // namespace kro
