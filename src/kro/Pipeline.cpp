#include <kro/Pipeline.hpp>

#include <algorithm>

namespace kro {

Pipeline::Pipeline()
{
    operators.reserve(10);
}

Pipeline::~Pipeline()
{
    // KroManipulator::insertOperator can list an operator twice; it is still deleted once.
    for (auto entry = operators.begin(); entry != operators.end(); ++entry)
        if (std::find(operators.begin(), entry, *entry) == entry)
            delete *entry;
}

} // namespace kro
