/*
 * Checks how nested pipelines pass on data, invalidation and regions of interest, and how they
 * hold, release and outlive their operators. A graph is wired through ports and, separately,
 * operators are registered in pipelines; the tests change one of the two and look at what follows.
 * Most of them bring the graph up to date first, so that the operators that run in the next update
 * show exactly what a change has invalidated. Values are sums in which an operator adds 1 to its
 * inputs unless told otherwise.
 */
#include "fixtures.hpp"

#include <suvo/BoxRoi.hpp>

#include <algorithm>

namespace suvo::test {
namespace {

/// O -> [P: X -> [Q: Z]] -> Y, up to date.
class Pipeline : public SuvoTest {
protected:
    // The members have already wired the graph in their order of declaration, in which each reads
    // ports of earlier ones. Here the operators get their places in P and Q, and the final
    // traces() drops what the setup has written.
    Pipeline()
    {
        p->setName("P");
        q->setName("Q");
        p->registerOperator(x);
        p->registerOperator(q);
        q->registerOperator(z);
        y->update();
        traces();
    }

    OperatorPtr o = sum("O");
    boost::shared_ptr<BasePipeline> p = pipelineFedBy({out(o)});
    OperatorPtr x = sum("X", {in(p)});
    boost::shared_ptr<BasePipeline> q = pipelineFedBy({out(x)});
    OperatorPtr z = sum("Z", {in(q)});
    OperatorPtr y = sum("Y", {expose(p, expose(q, out(z)))});
};

using Wiring = SuvoTest;

TEST_F(Pipeline, InvalidationAndDataCrossNestedPipelines)
{
    for (const OperatorPtr& op : std::vector<OperatorPtr>{o, p, x, q, z, y})
        op->attachObserver(&recorder);
    o->setParameterValue("add", "10");
    // The change follows the data inwards, and a pipeline reports after the operators in it that
    // lead to its output: Z, then Q, then P.
    EXPECT_EQ(events(), (Names{"O invalidated", "X invalidated", "Z invalidated", "Q invalidated",
                               "P invalidated", "Y invalidated"}));
    EXPECT_TRUE(p->isInvalidated());

    // Leaves Q, P and Y observed, so the empty events() below says that updating P invalidates
    // none of them.
    for (const OperatorPtr& op : {o, x, z})
        op->detachObserver(&recorder);
    EXPECT_EQ(runsOfUpdate(p), (Names{"O", "X", "Z"}));
    EXPECT_EQ(runsOfUpdate(p), Names{});
    EXPECT_EQ(events(), Names{});
    EXPECT_FALSE(p->isInvalidated());
    EXPECT_EQ(runsOfUpdate(y), Names{"Y"});
    // O gives 10, and X, Z and Y add 1 each: 13.
    EXPECT_EQ(valueAt(out(y)), 13);

    // Invalidating Q reaches the operator in it and the reader behind it, but not X, which feeds
    // it.
    q->setToInvalidated();
    EXPECT_EQ(runsOfUpdate(y), (Names{"Z", "Y"}));
    Repercussion::setEnable(false);
    p->setToInvalidated();
    EXPECT_FALSE(p->isInvalidated());
}

TEST_F(Pipeline, ARegionGoesToTheEntryOperatorsAndStaysInItsPipeline)
{
    const std::string announcement = "In SUVO::BasePipeline : ROI set to pipeline and appropriate children\n";
    const auto assignment = [](const char* name) {
        return text("BasePipeline::assignRequestedROI to outport 0 of Operator ", name,
                    "( considered as an input operator of the pipeline P )\n");
    };
    const auto source = sum("S");
    const auto follower = sum("F", {out(x)});
    p->registerOperator(source);
    EXPECT_EQ(traces(), "In SUVO::BasePipeline : ROI set to new operator S\n");
    p->registerOperator(follower);
    traces();

    const auto roi = boost::make_shared<BoxRoi>();
    p->setRequestedRegionOfInterest(roi);
    // X reads P's input and S reads nothing, so both are entries. F reads X and gets the region
    // through it, without an assignment of its own.
    EXPECT_EQ(traces(), announcement + assignment("X") + assignment("S"));
    EXPECT_EQ(runsOfUpdate(y), (Names{"X", "Z", "Y"}));
    follower->update();
    // X, S and F have P as their parent and must use the region. Z sits in Q, and O and Y sit
    // outside, so their images must not carry it.
    for (const OperatorPtr& op : std::vector<OperatorPtr>{o, x, source, follower, z, y})
        EXPECT_EQ(imageAt(out(op)).roiInUse == roi, op->getParent() == p.get()) << op->getName();

    // The same region again is announced but neither assigned nor a reason to invalidate.
    EXPECT_EQ(tracesOf([&] { p->setRequestedRegionOfInterest(roi); }), announcement);
    EXPECT_FALSE(y->isInvalidated());
    const auto late = sum("L", {out(x)});
    p->registerOperator(late);
    // Unlike F, which came before the region, L is assigned it on registration although it reads X
    // too.
    EXPECT_EQ(traces(), "In SUVO::BasePipeline : ROI set to new operator L\n" + assignment("L"));
}

TEST_F(Pipeline, KeepsItsOperatorsInOrderAndNeverItself)
{
    EXPECT_THROW(p->registerOperator(p), std::invalid_argument);
    EXPECT_THROW(q->registerOperator(p), std::invalid_argument);
    EXPECT_THROW(p->registerOperator({}), std::invalid_argument);
    // Q is in P and in another pipeline too, whose parent it is not.
    const auto other = pipelineFedBy({});
    other->registerOperator(q);
    // Makes P the parent again, so that the way from Q up to `other` cannot be found through
    // getParent().
    q->setParent(p.get());
    const auto outer = pipelineFedBy({});
    outer->registerOperator(other);
    // `outer` holds `other`, which holds Q, so this would close a cycle. Once `other` has let go
    // of Q, the same call is allowed.
    EXPECT_THROW(q->registerOperator(outer), std::invalid_argument);
    other->unRegisterOperator(q);
    q->registerOperator(outer);
    q->unRegisterOperator(outer);
    q->setParent(p.get());
    // Y is not in P, so the list below must stay as it was.
    p->unRegisterOperator(y);
    EXPECT_EQ(p->getOperators(), (std::vector<ProcessObject*>{x.get(), q.get()}));
    // Z is in Q, and being in a nested pipeline does not count.
    EXPECT_FALSE(p->isContainingProcessObject(z));
    EXPECT_EQ(tracesOf([&] { q->print(); }),
              "\nPIPELINE PORTS ...\n" + tracesOf([&] { q->ProcessObject::print(); }) +
                  "\n*******PIPELINE OPERATOR*********\n" + tracesOf([&] { z->print(); }));

    q->unRegisterOperator(z);
    EXPECT_EQ(z->getParent(), nullptr);
    EXPECT_FALSE(q->isContainingProcessObject(z.get()));
    // It is still connected, so its readers must still learn of a change.
    z->setToInvalidated();
    // The change still passes through Q's output to Y, but no longer marks Q itself, which does
    // not hold Z now.
    EXPECT_FALSE(q->isInvalidated());
    EXPECT_EQ(runsOfUpdate(y), (Names{"Z", "Y"}));
}

TEST_F(Pipeline, ForgetsAPipelineThatHeldItOnceThatOneIsGone)
{
    {
        const auto holder = pipelineFedBy({});
        holder->registerOperator(q);
    }
    // The check that a pipeline never contains itself looks up through every pipeline that holds Q, for as
    // long as it finds levels below the one that Q takes in.
    const auto inner = pipelineFedBy({});
    const auto innermost = pipelineFedBy({});
    inner->registerOperator(innermost);
    innermost->registerOperator(pipelineFedBy({}));
    q->registerOperator(inner);
    EXPECT_THROW(innermost->registerOperator(p), std::invalid_argument);
    // P still holds Q, as the throw above shows, yet Q does not return to it as its parent.
    EXPECT_EQ(q->getParent(), nullptr);
}

TEST_F(Pipeline, RemovingAPortDisconnectsItsReaders)
{
    // The port belongs to Q, so P must leave it alone.
    p->removePort(out(q));
    EXPECT_FALSE(y->isInvalidated());

    q->removePort(out(q));
    EXPECT_EQ(out(q), nullptr);
    EXPECT_TRUE(y->isInvalidated());
    // The removal touches what read the port and not what fed it, so neither X nor Z runs.
    EXPECT_EQ(runsOfUpdate(p), Names{});

    p->removePort(in(p));
    EXPECT_TRUE(in(x)->isConnectedTo(nullptr));
    // P's input was the one reader of O's output.
    EXPECT_EQ(out(o)->getNumberOfUse(), 0u);
}

TEST_F(Wiring, ANestedPipelineWithoutInputsStillInvalidatesItsReaders)
{
    const auto outer = pipelineFedBy({});
    const auto inner = pipelineFedBy({});
    const auto first = sum("A");
    const auto second = sum("B");
    inner->registerOperator(first);
    inner->registerOperator(second);
    outer->registerOperator(inner);
    PortProxy* const innerOutput = expose(inner, out(first));
    const auto reader = sum("Y", {expose(outer, innerOutput)});
    reader->update();

    outer->setRequestedRegionOfInterest(boost::make_shared<BoxRoi>());
    // The region set on the outer pipeline makes A, in the nested one, run again. B stays out, as
    // nothing reads its output yet.
    EXPECT_EQ(runsOfUpdate(reader), (Names{"A", "Y"}));
    innerOutput->connectTo(out(second));
    EXPECT_EQ(runsOfUpdate(reader), (Names{"B", "Y"}));
}

TEST_F(Wiring, OutputsWiredStraightToInputsPassInvalidationOnOnce)
{
    // 2^60 paths lead through this chain, if each pipeline is left by both outputs for each of its inputs.
    const auto source = sum("O");
    std::vector<OperatorPtr> chain;
    std::vector<const Port*> ends{out(source), out(source)};
    while (chain.size() < 60) {
        const auto wire = chain.emplace_back(pipelineFedBy(ends));
        // An output exposes an input directly, with no operator between them.
        ends = {expose(wire, in(wire, 0)), expose(wire, in(wire, 1))};
    }
    const auto reader = sum("Y", ends);
    reader->update();
    chain.back()->attachObserver(&recorder);

    source->setParameterValue("add", "3");
    EXPECT_EQ(events(), Names{"No named pipeline invalidated"});
    EXPECT_EQ(runsOfUpdate(reader), (Names{"O", "Y"}));
    // Both inputs of Y carry O's 3, and Y adds 1: 3 + 3 + 1 = 7.
    EXPECT_EQ(valueAt(out(reader)), 7);
}

TEST_F(Wiring, InvalidationEndsInALoopOfPipelines)
{
    const auto source = sum("O");
    const auto first = pipelineFedBy({out(source), nullptr});
    const auto second = pipelineFedBy({expose(first, in(first, 0))});
    // Closes the loop between the pipelines, though not in the data: O's value passes through
    // `first`, `second` and `first` again, by its other input, to Y.
    first->setInputPort(1, expose(second, in(second)));
    const auto reader = sum("Y", {expose(first, in(first, 1))});
    reader->update();

    source->setToInvalidated();
    EXPECT_EQ(runsOfUpdate(reader), (Names{"O", "Y"}));
}

TEST_F(Wiring, PipelinesNestToAnyDepthOnASmallStack)
{
    // Built from the innermost level out; each level holds an operator and feeds the level below. Far
    // deeper than the stack would hold, though not deeper still: its destruction costs in the square of
    // the depth, since each inner operator that goes invalidates what reads every level above it.
    constexpr int depth = 5'000;
    // 256 << 10 is 262144 bytes, about 52 for each of the 5000 levels, too little for a nested
    // call per level.
    onStackOf(256 << 10, [&] {
        const auto source = sum("O");
        boost::shared_ptr<BasePipeline> below;
        boost::shared_ptr<BasePipeline> deepest;
        OperatorPtr innermost;
        for (int level = 0; level < depth; ++level) {
            // The input stays open until the next level out, or the source after the loop, can
            // feed it.
            const auto pipeline = pipelineFedBy({nullptr});
            const auto op = sum("A", {in(pipeline)});
            pipeline->registerOperator(op);
            if (below) {
                below->setInputPort(0, out(op));
                // From here the outer level keeps the inner one alive, since `below` moves on.
                pipeline->registerOperator(below);
                expose(pipeline, out(below));
            } else {
                innermost = op;
                deepest = pipeline;
                expose(pipeline, out(op));
            }
            below = pipeline;
        }
        below->setInputPort(0, out(source));
        const auto reader = sum("Y", {out(below)});
        // O, one operator per level and Y run; each adds 1, which gives the same number as the
        // value.
        EXPECT_EQ(runsOfUpdate(reader).size(), depth + 2u);
        EXPECT_EQ(valueAt(out(reader)), depth + 2);
        EXPECT_FALSE(below->isInvalidated());

        innermost->setParameterValue("add", "2");
        EXPECT_TRUE(below->isInvalidated());
        EXPECT_TRUE(reader->isInvalidated());
        // Just the innermost operator has changed, and the levels around it keep their results.
        // Its sum grows by 1, hence depth + 3.
        EXPECT_EQ(runsOfUpdate(reader), (Names{"A", "Y"}));
        EXPECT_EQ(valueAt(out(reader)), depth + 3);
        source->setToInvalidated();
        EXPECT_EQ(runsOfUpdate(reader).size(), depth + 2u);
        EXPECT_THROW(deepest->registerOperator(below), std::invalid_argument);
        deepest.reset();
        // `below` is the test's handle on the outermost level, so the nest comes down here, on the
        // small stack and with its reader still alive.
        below.reset();
        traces();
    });
}

TEST_F(Wiring, AGraphCanBeDestroyedInAnyOrder)
{
    // Looks at the graph in the middle of each destruction.
    struct Inspector : IObserver {
        void onInvalidated(ProcessObject* op) override
        {
            // Y and Z, the two observed, both have an input 0, but its data may be gone already.
            if (const auto data = op->getInputPort(0)->getData())
                data->isUptodate();
        }
    } inspector;

    // Sorted, as next_permutation needs to reach all 6! = 720 orders.
    std::vector<int> order{0, 1, 2, 3, 4, 5};
    do {
        std::vector<OperatorPtr> graph;
        {
            const auto o = sum("O");
            const auto p = pipelineFedBy({out(o)});
            const auto x = sum("X", {in(p)});
            const auto q = pipelineFedBy({out(x)});
            const auto z = sum("Z", {in(q)});
            // Y reads Z's result through both pipelines, and O's through P alone.
            const auto y = sum("Y", {expose(p, expose(q, out(z))), expose(p, in(p))});
            p->registerOperator(q);
            p->registerOperator(x);
            q->registerOperator(z);
            y->update();
            y->attachObserver(&inspector);
            z->attachObserver(&inspector);
            // The local pointers end with this block, so that a reset below gives up the test's
            // last hold on an operator.
            graph = {o, p, x, q, z, y};
        }
        // Kept beyond the operators, to check at the end that the data no longer names a generator
        // that is gone.
        const auto result = out(graph[1])->getData();

        for (const int victim : order) {
            // X, Q and Z live on while a pipeline that holds them does, so their end may come with
            // a later victim.
            graph[victim].reset();
            for (const OperatorPtr& op : graph) {
                if (!op)
                    continue;
                if (op->getParent()) {
                    // Reading the name goes through the parent pointer, which must not outlast its
                    // pipeline.
                    ASSERT_FALSE(op->getParent()->getName().empty());
                }
                op->setToInvalidated();
                // An update may fail with part of the graph gone; the outcome is not compared with
                // anything.
                failureOfUpdate(op);
            }
        }
        ASSERT_EQ(result->getGenerator(), nullptr);
        traces();
    } while (std::next_permutation(order.begin(), order.end()));
}

} // namespace
} // namespace suvo::test
