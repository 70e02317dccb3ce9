#include "fixtures.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>

namespace suvo::test {
namespace {

/// How deep a graph goes, and the stack of the thread that works it: 0 for that of the test.
struct Reach {
    int depth;
    std::size_t stack;
};

void PrintTo(const Reach& reach, std::ostream* os)
{
    *os << reach.depth << " deep on " << (reach.stack ? text(reach.stack >> 10, " KiB") : "the test's stack");
}

/// Where the names differ, if they do. A list of 100,000 names is not worth printing.
testing::AssertionResult sameNames(const Names& found, const Names& expected)
{
    const auto [a, b] = std::mismatch(found.begin(), found.end(), expected.begin(), expected.end());
    if (a == found.end() && b == expected.end())
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "at " << a - found.begin() << " of " << found.size() << ": \""
           << (a == found.end() ? "(end)" : *a) << "\" where \"" << (b == expected.end() ? "(end)" : *b)
           << "\" was expected (" << expected.size() << " in all)";
}

/// The lines of `traces`, with "~NAME" for the trace of the destructor of the operator NAME.
Names destructionsIn(const std::string& traces)
{
    const std::string destructor = "In process Object destructor ";
    Names lines;
    std::istringstream stream(traces);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line.rfind(destructor, 0) == 0
                            ? '~' + line.substr(destructor.size(), line.find(" : ") - destructor.size())
                            : line);
    return lines;
}

Names numbered(int from, int to)
{
    Names names;
    for (int i = from; i < to; ++i)
        names.push_back(std::to_string(i));
    return names;
}

/// An override of a virtual operation sees what a plain recursion shows it, however deep the graph and
/// however small the stack. Each graph is `depth` operators, proxies or pipelines long.
class Overrides : public SuvoTest, public testing::WithParamInterface<Reach> {
protected:
    int depth() const { return GetParam().depth; }

    void onItsStack(const std::function<void()>& work)
    {
        if (GetParam().stack)
            onStackOf(GetParam().stack, work);
        else
            work();
        traces();
    }

    /// Operators 0, 1, ... in a row, of the type `Op`, which the one at `special` may differ from.
    template <class Op, class Special = Op>
    std::vector<boost::shared_ptr<Sum>> chainOf(int special = -1)
    {
        std::vector<boost::shared_ptr<Sum>> chain;
        for (int i = 0; i < depth(); ++i) {
            const std::vector<const Port*> inputs =
                chain.empty() ? std::vector<const Port*>{} : std::vector<const Port*>{out(chain.back())};
            if (i == special)
                chain.push_back(boost::make_shared<Special>(std::to_string(i), m_runs, inputs, 1));
            else
                chain.push_back(boost::make_shared<Op>(std::to_string(i), m_runs, inputs, 1));
        }
        return chain;
    }

    Names m_runs;
};

TEST_P(Overrides, UpdateHasComputedWhenTheBaseReturns)
{
    struct Reading : Sum {
        using Sum::Sum;
        void update() override
        {
            Sum::update();
            ++updates;
            seenInvalidated = isInvalidated();
            seenValue = valueAt(getOutputPort(0));
        }
        int updates = 0;
        bool seenInvalidated = true;
        short seenValue = 0;
    };
    onItsStack([&] {
        const auto chain = chainOf<Reading>();
        chain.back()->update();
        for (int i = 0; i < depth(); ++i) {
            const auto& op = static_cast<const Reading&>(*chain[i]);
            ASSERT_EQ(op.updates, 1) << i;
            ASSERT_FALSE(op.seenInvalidated) << i;
            ASSERT_EQ(op.seenValue, static_cast<short>(i + 1)) << i;
        }
    });
}

TEST_P(Overrides, UpdateCanCatchTheFailureOfItsBase)
{
    struct Catching : Sum {
        using Sum::Sum;
        void update() override
        {
            try {
                Sum::update();
            } catch (const std::ios_base::failure& failure) {
                caught.push_back(failure.what());
            }
        }
        Names caught;
    };
    onItsStack([&] {
        const int middle = depth() / 2;
        const auto chain = chainOf<Sum, Catching>(middle);
        const auto& catching = static_cast<const Catching&>(*chain[middle]);
        chain.back()->update();
        chain.front()->whenRun = [] { throw std::runtime_error("no contrast"); };
        chain.front()->setToInvalidated();

        m_runs.clear();
        ASSERT_NO_THROW(chain.back()->update());
        EXPECT_EQ(catching.caught, Names{"Operator 0 has caught an exception\nno contrast"});
        Names expected{"0"};
        for (const std::string& name : numbered(middle + 1, depth()))
            expected.push_back(name);
        EXPECT_TRUE(sameNames(m_runs, expected));
        for (int i = 0; i < depth(); ++i)
            ASSERT_EQ(chain[i]->isInvalidated(), i <= middle) << i;
        EXPECT_EQ(valueAt(out(chain.back())), static_cast<short>(depth()));

        // The failure left nothing half done: the same operators update again, now without it.
        chain.front()->whenRun = nullptr;
        m_runs.clear();
        chain[middle]->update();
        EXPECT_TRUE(sameNames(m_runs, numbered(0, middle + 1)));
        EXPECT_EQ(catching.caught.size(), 1u);
    });
}

TEST_P(Overrides, InvalidationHasSpreadWhenTheBaseReturns)
{
    struct Noting : Sum {
        using Sum::Sum;
        void setToInvalidated() override
        {
            Sum::setToInvalidated();
            ++invalidations;
            seenInvalidated = isInvalidated();
            seenReader = reader && reader->isInvalidated();
        }
        int invalidations = 0;
        bool seenInvalidated = false;
        bool seenReader = false;
        ProcessObject* reader = nullptr;
    };
    onItsStack([&] {
        const auto chain = chainOf<Noting>();
        for (int i = 0; i + 1 < depth(); ++i)
            static_cast<Noting&>(*chain[i]).reader = chain[i + 1].get();
        chain.back()->update();
        for (const auto& op : chain)
            static_cast<Noting&>(*op).invalidations = 0;

        chain.front()->setToInvalidated();
        for (int i = 0; i < depth(); ++i) {
            const auto& op = static_cast<const Noting&>(*chain[i]);
            ASSERT_EQ(op.invalidations, 1) << i;
            ASSERT_TRUE(op.seenInvalidated) << i;
            ASSERT_EQ(op.seenReader, i + 1 < depth()) << i;
        }
    });
}

TEST_P(Overrides, APipelineAsksTheNestedOnes)
{
    /// Asked whether it is invalidated, it says what it is told to, or else what the base says.
    struct Told : BasePipeline {
        bool isInvalidated() override
        {
            ++asked;
            return told ? *told : BasePipeline::isInvalidated();
        }
        int asked = 0;
        std::optional<bool> told;
    };
    onItsStack([&] {
        std::vector<boost::shared_ptr<Told>> nesting{boost::make_shared<Told>()};
        while (static_cast<int>(nesting.size()) < depth()) {
            nesting.push_back(boost::make_shared<Told>());
            nesting.back()->registerOperator(nesting[nesting.size() - 2]);
        }
        const auto askOutermost = [&] {
            for (const auto& pipeline : nesting)
                pipeline->asked = 0;
            return nesting.back()->isInvalidated();
        };
        const auto askedOnce = [&](int from) {
            for (int level = 0; level < depth(); ++level)
                ASSERT_EQ(nesting[level]->asked, level >= from ? 1 : 0) << level;
        };

        nesting.front()->told = true;
        EXPECT_TRUE(askOutermost());
        askedOnce(0);
        nesting.front()->told = false;
        EXPECT_FALSE(askOutermost());
        askedOnce(0);
        nesting[depth() / 2]->told = true;
        EXPECT_TRUE(askOutermost());
        askedOnce(depth() / 2);
        nesting.back()->told = false;
        EXPECT_FALSE(askOutermost());
        askedOnce(depth() - 1);
    });
}

TEST_P(Overrides, ProxiesInTheMiddleOfAChainAreAsked)
{
    /// A proxy without owner that counts the calls of getData(), and can hand on data of its own.
    struct Relay : PortProxy {
        Relay() : PortProxy("ImageObject", nullptr) {}
        boost::shared_ptr<DataObject> getData() const override
        {
            ++asked;
            return substitute ? substitute : PortProxy::getData();
        }
        mutable int asked = 0;
        boost::shared_ptr<DataObject> substitute;
    };
    onItsStack([&] {
        // Plain proxies at even places, relays at odd ones.
        const auto source = sum("S");
        const auto other = sum("T");
        std::vector<std::unique_ptr<PortProxy>> chain;
        for (int i = 0; i < depth(); ++i) {
            chain.push_back(i % 2 ? std::make_unique<Relay>()
                                  : std::make_unique<PortProxy>("ImageObject", nullptr));
            chain.back()->connectTo(i ? chain[i - 1].get() : out(source));
        }
        const auto reader = sum("C", {chain.back().get()});
        const int middle = depth() / 2 | 1;
        auto& relay = static_cast<Relay&>(*chain[middle]);
        const auto dataFromTheEnd = [&] {
            for (int i = 1; i < depth(); i += 2)
                static_cast<Relay&>(*chain[i]).asked = 0;
            return chain.back()->getData();
        };
        const auto askedOnce = [&](int from) {
            for (int i = 1; i < depth(); i += 2)
                ASSERT_EQ(static_cast<Relay&>(*chain[i]).asked, i >= from ? 1 : 0) << i;
        };

        EXPECT_EQ(dataFromTheEnd(), out(source)->getData());
        askedOnce(0);
        relay.substitute = imageOf<short>({99});
        EXPECT_EQ(dataFromTheEnd(), relay.substitute);
        askedOnce(middle);
        EXPECT_EQ(runsOfUpdate(reader), (Names{"C"}));
        EXPECT_EQ(valueAt(out(reader)), 100);

        chain.front()->connectTo(out(other));
        EXPECT_EQ(dataFromTheEnd(), relay.substitute);
        relay.substitute = nullptr;
        EXPECT_EQ(dataFromTheEnd(), out(other)->getData());
        askedOnce(0);
        relay.connectTo(out(source));
        EXPECT_EQ(dataFromTheEnd(), out(source)->getData());
        askedOnce(middle);
        chain[middle + 1]->disconnect();
        EXPECT_EQ(dataFromTheEnd(), nullptr);
        askedOnce(middle + 1);
    });
}

TEST_P(Overrides, APipelineWiredStraightThroughLooksForAValidReaderDownstream)
{
    onItsStack([&] {
        // S feeds P, whose output is its input, and Y reads P's output through a chain of proxies.
        const auto source = sum("S");
        const auto pipeline = pipelineFedBy({out(source)});
        pipeline->setName("P");
        expose(pipeline, in(pipeline));
        std::vector<std::unique_ptr<PortProxy>> chain;
        for (int i = 0; i < depth(); ++i) {
            chain.push_back(std::make_unique<PortProxy>("ImageObject", nullptr));
            chain.back()->connectTo(i ? chain[i - 1].get() : out(pipeline));
        }
        const auto reader = sum("Y", {chain.back().get()});
        reader->update();
        pipeline->attachObserver(&recorder);

        // The invalidation goes on through P's output only where it reaches something up to date.
        source->setToInvalidated();
        EXPECT_EQ(events(), Names{"P invalidated"});
        reader->setToInvalidated();
        source->setToInvalidated();
        EXPECT_EQ(events(), Names{});
    });
}

/// Pipelines nested `depth` deep from the inside out, between an operator S and an operator Y. Level 0
/// is the innermost. Each level L is a pipeline PL that holds an operator AL, which reads the level's
/// input and feeds the level below. The level's output is the output of the level below, or with
/// `ownOutputs` that of AL. The pipelines and the operators write what they hear beside the traces of
/// the destructors.
class Nesting {
public:
    Nesting(int depth, bool ownOutputs)
    {
        boost::shared_ptr<BasePipeline> below;
        for (int level = 0; level < depth; ++level) {
            auto pipeline = pipelineFedBy({nullptr});
            pipeline->setName(text("P", level));
            const auto op =
                boost::make_shared<Sum>(text("A", level), m_runs, std::vector<const Port*>{in(pipeline)}, 1);
            pipeline->registerOperator(op);
            if (below) {
                below->setInputPort(0, out(op));
                pipeline->registerOperator(below);
            }
            expose(pipeline, below && !ownOutputs ? out(below) : out(op));
            for (const OperatorPtr& observed : {OperatorPtr(op), OperatorPtr(pipeline)})
                observed->attachObserver(&m_tracer);
            below = std::move(pipeline);
        }
        below->setInputPort(0, out(source));
        reader->setInputPort(0, out(below));
        reader->attachObserver(&m_tracer);
        reader->update();
        outermost = std::move(below);
    }

    struct Tracer : IObserver {
        void onInvalidated(ProcessObject* op) override { std::cout << op->getName() << " invalidated\n"; }
    };

    Names m_runs;
    Tracer m_tracer;
    boost::shared_ptr<Sum> source = boost::make_shared<Sum>("S", m_runs, std::vector<const Port*>{}, 1);
    boost::shared_ptr<BasePipeline> outermost;
    boost::shared_ptr<Sum> reader =
        boost::make_shared<Sum>("Y", m_runs, std::vector<const Port*>{nullptr}, 1);
};

TEST_P(Overrides, NestedPipelinesAreDestroyedFromTheInsideOut)
{
    onItsStack([&] {
        Nesting nesting(depth(), true);
        traces();
        nesting.outermost.reset();
        // A pipeline lets go of its operators last first: the level below, then A. Y hears the last A, and
        // then the last pipeline's output go.
        Names expected;
        for (int level = 0; level < depth(); ++level) {
            expected.push_back(text("~A", level));
            if (level + 1 == depth())
                expected.push_back("Y invalidated");
            expected.push_back(text("~P", level));
        }
        expected.push_back("Y invalidated");
        EXPECT_TRUE(sameNames(destructionsIn(traces()), expected));
    });
}

INSTANTIATE_TEST_SUITE_P(Depths, Overrides,
                         testing::Values(Reach{3, 0}, Reach{65, 0}, Reach{100'000, 256 << 10}));

/// Where each level's output is that of the level below, each operator that goes invalidates what reads
/// all the levels above it, which costs in the square of the depth.
TEST_F(SuvoTest, NestedPipelinesInvalidateWhatTheirOutputsReachAsTheyGo)
{
    for (const Reach reach : {Reach{65, 0}, Reach{2'000, 256 << 10}}) {
        SCOPED_TRACE(testing::PrintToString(reach));
        const auto destroy = [&] {
            Nesting nesting(reach.depth, false);
            traces();
            nesting.outermost.reset();
            // The pipelines have let go of their observers. A at level 0 invalidates A above it, and Y
            // through the outputs of all levels, and each other A the A above it once the level below has
            // gone.
            Names expected{"~A0", "A1 invalidated", "Y invalidated", "~P0"};
            for (int level = 1; level < reach.depth; ++level) {
                expected.push_back(level + 1 < reach.depth ? text("A", level + 1, " invalidated")
                                                           : "Y invalidated");
                expected.push_back(text("~A", level));
                expected.push_back(text("~P", level));
            }
            expected.push_back("Y invalidated");
            EXPECT_TRUE(sameNames(destructionsIn(traces()), expected));
        };
        if (reach.stack)
            onStackOf(reach.stack, destroy);
        else
            destroy();
    }
}

} // namespace
} // namespace suvo::test
