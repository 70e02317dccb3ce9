#include <sulvar-local/TestHooks.hpp>

#include <utility>

namespace sulvar {

std::vector<Call> TestHooks::takeCalls()
{
    const std::lock_guard lock(m_mutex);
    return std::exchange(m_calls, {});
}

void TestHooks::inject(FaultRule rule)
{
    const std::lock_guard lock(m_mutex);
    m_rules.push_back(std::move(rule));
}

void TestHooks::setChunkSizes(ChunkSizes sizes)
{
    const std::lock_guard lock(m_mutex);
    m_chunkSizes = sizes;
}

std::optional<FaultRule> TestHooks::receive(Call call)
{
    const std::lock_guard lock(m_mutex);
    std::optional<FaultRule> met;
    for (FaultRule& rule : m_rules)
        if (rule.operation == call.operation && --rule.occurrence == 0)
            met = rule;
    m_calls.push_back(std::move(call));
    return met;
}

std::optional<TestHooks::ChunkSizes> TestHooks::chunkSizes() const
{
    const std::lock_guard lock(m_mutex);
    return m_chunkSizes;
}

} // namespace sulvar
