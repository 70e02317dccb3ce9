#include <kro/Pipeline.hpp>

#include <unordered_set>

namespace kro {

Pipeline::Pipeline()
{
    operators.reserve(10);
}

Pipeline::~Pipeline()
{
    // KroManipulator::insertOperator can list an operator twice; it is still deleted once.
    std::unordered_set<const ProcessObject*> deleted(operators.size());
    for (ProcessObject* op : operators)
        if (op && deleted.insert(op).second)
            delete op;
}

} // namespace kro
