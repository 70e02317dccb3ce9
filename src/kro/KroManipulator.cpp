#include <kro/KroManipulator.hpp>

#include <algorithm>
#include <unordered_set>

namespace kro {
namespace {

ProcessObject* consumerOf(const Link& link)
{
    return const_cast<ProcessObject*>(link.first.first);
}

ProcessObject* producerOf(const Link& link)
{
    return const_cast<ProcessObject*>(link.second.first);
}

const Link* firstLinkInto(const Pipeline& pipeline, const OperatorPort& input)
{
    for (const Link& link : pipeline.links)
        if (link.first == input)
            return &link;
    return nullptr;
}

template <class Predicate>
std::vector<ProcessObject*> consumersOf(const Pipeline& pipeline, Predicate selects)
{
    std::vector<ProcessObject*> consumers;
    consumers.reserve(pipeline.operators.size());
    for (const Link& link : pipeline.links)
        if (selects(link))
            consumers.push_back(consumerOf(link));
    return consumers;
}

} // namespace

KroManipulator::~KroManipulator() = default;

ProcessObject* KroManipulator::getPrevious(Pipeline* pipeline, ProcessObject* op, int port)
{
    const Link* link = firstLinkInto(*pipeline, {op, port});
    return link ? producerOf(*link) : nullptr;
}

int KroManipulator::getPreviousPort(Pipeline* pipeline, ProcessObject* op, int port)
{
    const Link* link = firstLinkInto(*pipeline, {op, port});
    return link ? link->second.second : -1;
}

std::vector<ProcessObject*> KroManipulator::getNext(Pipeline* pipeline, ProcessObject* op)
{
    return consumersOf(*pipeline, [&](const Link& link) { return producerOf(link) == op; });
}

std::vector<ProcessObject*> KroManipulator::getNext(Pipeline* pipeline, ProcessObject* op, int port)
{
    return consumersOf(*pipeline, [&](const Link& link) { return link.second == OperatorPort(op, port); });
}

ProcessObject* KroManipulator::getFirst(const Pipeline* pipeline)
{
    std::unordered_set<const ProcessObject*> fed;
    for (const Link& link : pipeline->links)
        if (producerOf(link) != pipeline)
            fed.insert(consumerOf(link));

    ProcessObject* first = nullptr;
    for (ProcessObject* op : pipeline->operators) {
        if (fed.count(op))
            continue;
        if (first)
            return nullptr;
        first = op;
    }
    return first;
}

bool KroManipulator::contain(Pipeline* pipeline, ProcessObject* op)
{
    return std::find(pipeline->operators.begin(), pipeline->operators.end(), op) != pipeline->operators.end();
}

bool KroManipulator::contain(Pipeline* pipeline, Link& link)
{
    return std::find(pipeline->links.begin(), pipeline->links.end(), link) != pipeline->links.end();
}

Link KroManipulator::createLink(Pipeline* pipeline, ProcessObject* producer, int producerPort,
                                ProcessObject* consumer, int consumerPort)
{
    return pipeline->links.emplace_back(OperatorPort(consumer, consumerPort),
                                        OperatorPort(producer, producerPort));
}

Link KroManipulator::deleteLink(Pipeline* pipeline, ProcessObject* producer, int producerPort,
                                ProcessObject* consumer, int consumerPort)
{
    const Link link({consumer, consumerPort}, {producer, producerPort});
    const auto found = std::find(pipeline->links.begin(), pipeline->links.end(), link);
    if (found != pipeline->links.end())
        pipeline->links.erase(found);
    return link;
}

void KroManipulator::insertOperator(Pipeline* pipeline, ProcessObject* prev, ProcessObject* added,
                                    ProcessObject* next)
{
    if (prev)
        createLink(pipeline, prev, 0, added, 0);
    if (next)
        for (Link& link : pipeline->links)
            if (producerOf(link) == prev && consumerOf(link) == next)
                link.second.first = added;
    pipeline->operators.push_back(added);
}

void KroManipulator::removeOperator(Pipeline* pipeline, ProcessObject* op)
{
    const ProcessObject* prev = getPrevious(pipeline, op, 0);
    auto& links = pipeline->links;
    for (auto link = links.begin(); link != links.end();) {
        const bool produces = producerOf(*link) == op;
        if (produces && prev)
            (link++)->second.first = prev;
        else if (produces || consumerOf(*link) == op)
            link = links.erase(link);
        else
            ++link;
    }
}

void KroManipulator::disconnectOperatorOutputs(Pipeline* pipeline, ProcessObject* op)
{
    pipeline->links.remove_if([&](const Link& link) { return producerOf(link) == op; });
}

} // namespace kro
