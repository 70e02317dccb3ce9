#include <kro/CStudy.hpp>

namespace kro {

CStudy::~CStudy()
{
    for (; !acquisitions.empty(); acquisitions.pop_back())
        delete acquisitions.back();
}

} // namespace kro
