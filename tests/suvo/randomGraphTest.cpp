#include "fixtures.hpp"

#include <random>

namespace suvo::test {
namespace {

/// Builds random graphs of nested pipelines, and beside each a flat model of who reads whom.
class RandomGraph : public SuvoTest {
protected:
    struct Node {
        OperatorPtr op;
        std::vector<std::size_t> inputs; // Always earlier nodes.
        short add = 1;
        short value = 0;
        bool changed = true; // It, or a node upstream, changed since it last ran.
    };

    /// A port, and the node whose data it gives.
    struct Source {
        const Port* port;
        std::size_t node;
    };

    void build(unsigned int seed)
    {
        m_random.seed(seed);
        nodes.clear();
        m_pipelines.clear();
        std::vector<Source> sources;
        populate(nullptr, sources, 3);
    }

    std::size_t below(std::size_t limit) { return m_random() % limit; }

    void change(std::size_t index)
    {
        nodes[index].add = static_cast<short>(below(100));
        nodes[index].op->setParameterValue("add", std::to_string(nodes[index].add));
        nodes[index].changed = true;
        for (Node& node : nodes)
            for (const std::size_t input : node.inputs)
                node.changed = node.changed || nodes[input].changed;
    }

    /// Adds the nodes that an update of `index` must run, in order, and works out their values.
    void predict(std::size_t index, std::set<std::size_t>& seen, Names& runs)
    {
        if (!seen.insert(index).second)
            return;
        Node& node = nodes[index];
        node.value = node.add;
        for (const std::size_t input : node.inputs) {
            predict(input, seen, runs);
            node.value = static_cast<short>(node.value + nodes[input].value);
        }
        // A pipeline invalidates across all its ports, so more may be stale than has changed.
        if (node.changed || node.op->isInvalidated())
            runs.push_back(node.op->getName());
        node.changed = false;
    }

    std::vector<Node> nodes;

private:
    void populate(BasePipeline* parent, std::vector<Source>& sources, int depth)
    {
        for (std::size_t count = parent ? below(5) : 12; count > 0; --count) {
            std::vector<Source> inputs;
            std::vector<const Port*> ports;
            for (std::size_t i = sources.empty() ? 0 : below(4); i > 0; --i)
                ports.push_back(inputs.emplace_back(sources[below(sources.size())]).port);

            const bool nest = depth > 0 && !nodes.empty() && below(3) == 0;
            const OperatorPtr op =
                nest ? addPipeline(inputs, ports, sources, depth) : addNode(inputs, ports, sources);
            if (parent)
                parent->registerOperator(op);
        }
    }

    OperatorPtr addNode(const std::vector<Source>& inputs, const std::vector<const Port*>& ports,
                        std::vector<Source>& sources)
    {
        Node node{sum(std::to_string(nodes.size()), ports, 2), {}};
        for (const Source& input : inputs)
            node.inputs.push_back(input.node);
        for (const unsigned int i : {0, 1})
            sources.push_back({out(node.op, i), nodes.size()});
        return nodes.emplace_back(node).op;
    }

    OperatorPtr addPipeline(std::vector<Source> inner, const std::vector<const Port*>& ports,
                            std::vector<Source>& sources, int depth)
    {
        const auto pipeline = pipelineFedBy(ports);
        for (unsigned int i = 0; i < inner.size(); ++i)
            inner[i].port = in(pipeline, i);
        populate(pipeline.get(), inner, depth - 1);
        // The pipeline's own inputs are among the candidates.
        for (std::size_t i = inner.empty() ? 0 : 1 + below(3); i > 0; --i) {
            const Source& chosen = inner[below(inner.size())];
            sources.push_back({expose(pipeline, chosen.port), chosen.node});
        }
        return m_pipelines.emplace_back(pipeline);
    }

    std::mt19937 m_random;
    std::vector<OperatorPtr> m_pipelines;
};

TEST_F(RandomGraph, AnUpdateRunsEachStaleOperatorUpstreamOnceAndInOrder)
{
    for (unsigned int seed = 0; seed < 200; ++seed) {
        build(seed);
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE(text("seed ", seed, ", step ", step));
            if (below(2) == 0)
                change(below(nodes.size()));

            const std::size_t target = below(nodes.size());
            std::set<std::size_t> seen;
            Names expected;
            predict(target, seen, expected);
            ASSERT_EQ(runsOfUpdate(nodes[target].op), expected);
            ASSERT_EQ(valueAt(out(nodes[target].op)), nodes[target].value);
            ASSERT_EQ(runsOfUpdate(nodes[target].op), Names{});
        }
        traces();
    }
}

} // namespace
} // namespace suvo::test
