#include "fixtures.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <random>

namespace suvo::test {
namespace {

/// Builds random graphs of nested pipelines, rewires and invalidates them, and predicts each step from a
/// plain recursion over a model of its own: the flags that the rules of invalidation leave, the operators
/// that an update must then run, and what every operator and pipeline tells its observers, in order.
/// With `true`, each level of the library's recursions runs on a new segment of stack.
class RandomGraph : public SuvoTest, public testing::WithParamInterface<bool> {
protected:
    /// A port of the model: an output of an operator, or an input or an output of a pipeline.
    struct Ref {
        enum Kind { NodeOutput, PipelineInput, PipelineOutput } kind;
        std::size_t unit;
        unsigned int port;
    };

    /// A proxy of the model: an input of a unit, or an output of a pipeline.
    struct Proxy {
        std::size_t unit;
        bool output;
        unsigned int port;
    };

    /// An operator or a pipeline, beside its model.
    struct Unit {
        OperatorPtr op;
        bool pipeline;
        std::vector<Ref> choices;    // What its inputs may read: what came before it, beside it.
        std::vector<Ref> inner;      // For a pipeline, what its outputs may forward.
        std::vector<Ref> inputs;     // What each input is connected to.
        std::vector<Ref> outputs;    // For a pipeline, what each output is connected to.
        bool invalidated = true;     // For a pipeline, its own flag.
        bool guardedInputs = false;  // A pipeline's inputs are being walked.
        bool guardedOutputs = false; // A pipeline's outputs are being walked.
        short add = 1;
        short value = 0;
    };

    void build(unsigned int seed)
    {
        m_random.seed(seed);
        units.clear();
        std::vector<Ref> scope;
        populate(std::nullopt, scope, 3);
        for (const Unit& unit : units)
            unit.op->attachObserver(&recorder);
        // The former graph was heard as it went.
        events();
        predicted.clear();
    }

    std::size_t below(std::size_t limit) { return m_random() % limit; }

    template <class Item>
    const Item& anyOf(const std::vector<Item>& items)
    {
        return items[below(items.size())];
    }

    /// One change of the graph, made on both sides.
    void changeSomething()
    {
        const std::size_t index = below(units.size());
        Unit& unit = units[index];
        switch (below(4)) {
        case 0:
            if (!unit.pipeline) {
                unit.add = static_cast<short>(below(100));
                unit.op->setParameterValue("add", std::to_string(unit.add));
                invalidate(index);
            }
            break;
        case 1:
            unit.op->setToInvalidated();
            invalidate(index);
            break;
        case 2:
            if (!unit.inputs.empty()) {
                const auto i = static_cast<unsigned int>(below(unit.inputs.size()));
                const Ref chosen = anyOf(unit.choices);
                if (unit.pipeline)
                    static_cast<BasePipeline&>(*unit.op).setInputPort(i, port(chosen));
                else
                    unit.op->setInputPort(i, port(chosen));
                connect({index, false, i}, chosen);
                invalidate(index);
                if (unit.pipeline)
                    invalidate(index);
            }
            break;
        default:
            if (!unit.outputs.empty()) {
                const auto o = static_cast<unsigned int>(below(unit.outputs.size()));
                const Ref chosen = anyOf(unit.inner);
                static_cast<PortProxy*>(out(unit.op, o))->connectTo(port(chosen));
                connect({index, true, o}, chosen);
            }
        }
    }

    /// The operators that an update of `index` runs, in order, after which the model is up to date.
    void predictUpdate(std::size_t index, Names& runs)
    {
        Unit& unit = units[index];
        if (unit.pipeline) {
            for (const Ref& output : unit.outputs)
                if (const auto node = generatorOf(output); node && units[*node].invalidated)
                    predictUpdate(*node, runs);
            unit.invalidated = false;
            return;
        }
        int sum = unit.add;
        for (const Ref& input : unit.inputs) {
            const std::size_t node = generatorOf(input).value();
            if (units[node].invalidated)
                predictUpdate(node, runs);
            sum += units[node].value;
        }
        if (unit.invalidated) {
            runs.push_back(unit.op->getName());
            unit.value = static_cast<short>(sum);
            tell(index, "start");
            tell(index, "generated");
        }
        unit.invalidated = false;
        tell(index, "validated");
    }

    /// What the observers hear, as the recorder notes it.
    void tell(std::size_t index, const char* event) { predicted.push_back(text(index, ' ', event)); }

    Names predicted;

    const Port* port(const Ref& ref) const
    {
        const OperatorPtr& op = units[ref.unit].op;
        return ref.kind == Ref::PipelineInput ? static_cast<const Port*>(in(op, ref.port))
                                              : out(op, ref.port);
    }

    const Port* port(const Proxy& proxy) const
    {
        const OperatorPtr& op = units[proxy.unit].op;
        return proxy.output ? out(op, proxy.port) : static_cast<const Port*>(in(op, proxy.port));
    }

    std::optional<std::size_t> generatorOf(const Ref& ref) const
    {
        switch (ref.kind) {
        case Ref::NodeOutput:
            return ref.unit;
        case Ref::PipelineInput:
            return generatorOf(units[ref.unit].inputs[ref.port]);
        default:
            return generatorOf(units[ref.unit].outputs[ref.port]);
        }
    }

    std::vector<Unit> units;

private:
    // The rules of invalidation, on the model.

    /// What setToInvalidated() does.
    void invalidate(std::size_t index)
    {
        if (units[index].pipeline)
            invalidateInputs(index);
        else
            invalidateOutputs(index);
    }

    /// The base setToInvalidated(): the flag, then the readers of every output.
    void invalidateOutputs(std::size_t index)
    {
        units[index].invalidated = true;
        tell(index, "invalidated");
        const auto count = units[index].pipeline ? units[index].outputs.size() : 2u;
        for (unsigned int o = 0; o < count; ++o)
            for (const Proxy& reader :
                 readersOf({units[index].pipeline ? Ref::PipelineOutput : Ref::NodeOutput, index, o}))
                reach(reader);
    }

    /// A pipeline's setToInvalidated(): what reads its inputs inside it, once at a time.
    void invalidateInputs(std::size_t index)
    {
        if (std::exchange(units[index].guardedInputs, true))
            return;
        for (unsigned int i = 0; i < units[index].inputs.size(); ++i)
            for (const Proxy& reader : readersOf({Ref::PipelineInput, index, i}))
                // An output wired straight to an input passes the invalidation on, where it matters.
                if (reader.unit != index || !reader.output || leadsToValidResult(reader))
                    reach(reader);
        units[index].guardedInputs = false;
    }

    void reach(const Proxy& reader)
    {
        Unit& owner = units[reader.unit];
        if (owner.pipeline && reader.output) {
            if (std::exchange(owner.guardedOutputs, true))
                return;
            invalidateOutputs(reader.unit);
            units[reader.unit].guardedOutputs = false;
        } else if (owner.pipeline || !owner.invalidated) {
            invalidate(reader.unit);
        }
    }

    bool leadsToValidResult(const Proxy& proxy)
    {
        const Unit& owner = units[proxy.unit];
        if (!owner.pipeline)
            return !owner.invalidated;
        if (proxy.output && !owner.invalidated)
            return true;
        const auto readers = readersOf(refOf(proxy));
        return std::any_of(readers.begin(), readers.end(),
                           [this](const Proxy& reader) { return leadsToValidResult(reader); });
    }

    /// Connecting first disconnects, which invalidates the owner, or what reads a pipeline's proxy.
    void connect(const Proxy& proxy, const Ref& to)
    {
        if (!units[proxy.unit].pipeline) {
            invalidate(proxy.unit);
        } else {
            for (const Proxy& reader : readersOf(refOf(proxy))) {
                invalidate(reader.unit);
                if (reader.unit != proxy.unit && units[reader.unit].pipeline && reader.output)
                    reach(reader);
            }
        }
        connectionOf(proxy) = to;
    }

    // The wiring of the model.

    Ref& connectionOf(const Proxy& proxy)
    {
        auto& connections = proxy.output ? units[proxy.unit].outputs : units[proxy.unit].inputs;
        return connections[proxy.port];
    }

    static Ref refOf(const Proxy& proxy)
    {
        return {proxy.output ? Ref::PipelineOutput : Ref::PipelineInput, proxy.unit, proxy.port};
    }

    /// The proxies connected to `ref`, in the order of their addresses, as a port keeps them.
    std::vector<Proxy> readersOf(const Ref& ref) const
    {
        std::vector<Proxy> readers;
        for (std::size_t u = 0; u < units.size(); ++u)
            for (const bool output : {false, true})
                for (unsigned int i = 0; i < (output ? units[u].outputs : units[u].inputs).size(); ++i)
                    if (const Ref& to = (output ? units[u].outputs : units[u].inputs)[i];
                        to.kind == ref.kind && to.unit == ref.unit && to.port == ref.port)
                        readers.push_back({u, output, i});
        std::sort(readers.begin(), readers.end(),
                  [this](const Proxy& a, const Proxy& b) { return std::less<>()(port(a), port(b)); });
        return readers;
    }

    // Construction, which leaves every operator and pipeline invalidated.

    void populate(const std::optional<std::size_t>& parent, std::vector<Ref>& scope, int depth)
    {
        for (std::size_t count = parent ? below(5) : 12; count > 0; --count) {
            Unit unit;
            unit.choices = scope;
            for (std::size_t i = scope.empty() ? 0 : below(4); i > 0; --i)
                unit.inputs.push_back(anyOf(scope));
            std::vector<const Port*> ports;
            for (const Ref& input : unit.inputs)
                ports.push_back(port(input));

            const std::size_t index = units.size();
            unit.pipeline = depth > 0 && !units.empty() && below(3) == 0;
            if (unit.pipeline) {
                unit.op = pipelineFedBy(ports);
                unit.op->setName(std::to_string(index));
                units.push_back(unit);
                fill(index, depth);
                for (unsigned int o = 0; o < units[index].outputs.size(); ++o)
                    scope.push_back({Ref::PipelineOutput, index, o});
            } else {
                unit.op = sum(std::to_string(index), ports, 2);
                units.push_back(unit);
                for (const unsigned int o : {0, 1})
                    scope.push_back({Ref::NodeOutput, index, o});
            }
            if (parent)
                static_cast<BasePipeline&>(*units[*parent].op).registerOperator(units[index].op);
        }
    }

    void fill(std::size_t index, int depth)
    {
        std::vector<Ref> inner;
        for (unsigned int i = 0; i < units[index].inputs.size(); ++i)
            inner.push_back({Ref::PipelineInput, index, i});
        populate(index, inner, depth - 1);
        for (std::size_t o = inner.empty() ? 0 : 1 + below(3); o > 0; --o) {
            const Ref chosen = anyOf(inner);
            expose(units[index].op, port(chosen));
            units[index].outputs.push_back(chosen);
        }
        units[index].inner = inner;
    }

    std::mt19937 m_random;
};

TEST_P(RandomGraph, AnUpdateRunsWhatTheRulesLeftStaleOnceAndInOrder)
{
    const StackReserve reserve(GetParam() ? std::numeric_limits<std::size_t>::max() : detail::stackReserve());
    for (unsigned int seed = 0; seed < 200; ++seed) {
        build(seed);
        for (int step = 0; step < 40; ++step) {
            SCOPED_TRACE(text("seed ", seed, ", step ", step));
            for (std::size_t changes = below(3); changes > 0; --changes)
                changeSomething();
            for (const Unit& unit : units) {
                if (!unit.pipeline) {
                    ASSERT_EQ(unit.op->isInvalidated(), unit.invalidated) << unit.op->getName();
                }
            }
            ASSERT_EQ(events(), std::exchange(predicted, {}));

            const std::size_t target = below(units.size());
            Names expected;
            predictUpdate(target, expected);
            ASSERT_EQ(runsOfUpdate(units[target].op), expected);
            ASSERT_EQ(events(), std::exchange(predicted, {}));
            for (const Ref& output : units[target].outputs)
                ASSERT_EQ(valueAt(port(output)), units[generatorOf(output).value()].value);
            if (!units[target].pipeline) {
                ASSERT_EQ(valueAt(out(units[target].op)), units[target].value);
            }
            predictUpdate(target, expected);
            ASSERT_EQ(runsOfUpdate(units[target].op), Names{});
            ASSERT_EQ(events(), std::exchange(predicted, {}));
        }
        traces();
    }
}

INSTANTIATE_TEST_SUITE_P(Stacks, RandomGraph, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "EachLevelOnANewSegment" : "OnTheTestsStack";
                         });

} // namespace
} // namespace suvo::test
