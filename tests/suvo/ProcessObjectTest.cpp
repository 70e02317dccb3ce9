/*
 * Checks how operators in a graph compute, pass on invalidation and report failure. update() first
 * brings the operators behind the inputs up to date, then runs the operator itself if it is
 * invalidated; setToInvalidated() travels the other way, to the readers. With Repercussion
 * switched off, an operator runs alone on whatever its inputs hold. Expected values follow from
 * Sum, which adds its "add" parameter, 1 unless changed, to its inputs, so a chain of three yields
 * 3.
 */
#include "fixtures.hpp"

#include <suvo/BoxRoi.hpp>

#include <gmock/gmock.h>

namespace suvo::test {
namespace {

using Operator = SuvoTest;

static_assert(!std::is_copy_constructible_v<Sum> && !std::is_copy_assignable_v<BasePipeline>);

TEST_F(Operator, ObserversFollowUpdatesAndInvalidations)
{
    const auto a = sum("A");
    const auto b = sum("B", {out(a)});
    const auto c = sum("C", {out(b)});
    // c is attached twice on purpose; its events must still be reported once.
    for (const auto& op : {a, b, c, c})
        op->attachObserver(&recorder);

    c->update();
    EXPECT_EQ(events(), (Names{"A start", "A generated", "A validated", "B start", "B generated",
                               "B validated", "C start", "C generated", "C validated"}));
    // Nothing is invalidated, so nothing runs: a and b stay silent and c only confirms that it is
    // valid.
    c->update();
    EXPECT_EQ(events(), Names{"C validated"});
    b->setToInvalidated();
    EXPECT_EQ(events(), (Names{"B invalidated", "C invalidated"}));
    // b and c are already invalidated, so they send no second event.
    a->setParameterValue("add", "5");
    EXPECT_EQ(events(), Names{"A invalidated"});

    // Updating the data reaches the operator that generates it. The result is 5 from a plus 1 each
    // from b and c.
    out(c)->getData()->update();
    EXPECT_EQ(valueAt(out(c)), 7);
}

TEST_F(Operator, AnObserverMayDetachItselfInACallback)
{
    struct Once : IObserver {
        void onValidated(ProcessObject* op) override
        {
            ++calls;
            op->detachObserver(this);
        }
        int calls = 0;
    } observers[3];
    const auto a = sum("A");
    // Each observer leaves the list during the notification that calls it. None of its neighbours
    // may be skipped or called twice, and the second update must reach none of them.
    for (Once& observer : observers)
        a->attachObserver(&observer);
    a->update();
    a->update();
    for (const Once& observer : observers)
        EXPECT_EQ(observer.calls, 1);
}

TEST_F(Operator, AFailedUpdateNamesTheOperatorAndCanBeRetried)
{
    const auto a = sum("A");
    const auto b = sum("B", {out(a)});
    const auto c = sum("C", {out(b), nullptr});
    b->attachObserver(&recorder);
    c->attachObserver(&recorder);

    // A standard exception comes back with the operator's name put in front of its message. b has
    // started but is neither generated nor validated, and c never starts.
    b->whenRun = [] { throw std::runtime_error("no contrast"); };
    EXPECT_EQ(failureOfUpdate(c), "Operator B has caught an exception\nno contrast");
    EXPECT_EQ(events(), Names{"B start"});
    // A thrown value that is no std::exception passes through unchanged. That b starts again shows
    // that the first failure left it invalidated.
    b->whenRun = [] { throw 42; };
    EXPECT_THROW(c->update(), int);
    EXPECT_EQ(events(), Names{"B start"});

    b->whenRun = nullptr;
    // The inputs are updated before c looks for missing ones, so b completes even though c then
    // fails on its unconnected second input.
    EXPECT_EQ(failureOfUpdate(c),
              "suvo::ProcessObject::update()\n"
              "One input of the operator C has no data : processings cannot be performed\n");
    EXPECT_EQ(events(), (Names{"B start", "B generated", "B validated"}));
    EXPECT_TRUE(c->isInvalidated());

    c->setInputPort(1, out(a));
    // b kept its result from the failed update, so only c has to run.
    EXPECT_EQ(runsOfUpdate(c), Names{"C"});
}

TEST_F(Operator, WithTheSwitchOffItRunsAloneAndKeepsItsFlag)
{
    const auto a = sum("A");
    const auto b = sum("B", {out(a)});
    const auto unconnected = sum("U", {nullptr});
    const char* const head = "suvo::ProcessObject::updateWithNoRepercussion()\nOne input of the operator ";
    // setEnable() returns the previous setting.
    EXPECT_TRUE(Repercussion::setEnable(false));
    EXPECT_EQ(failureOfUpdate(unconnected),
              text(head, "U has no allocated data : processings cannot be performed\n"));
    // This input is connected, but a has not run. Since b may not update it now, b refuses, with a
    // different message than for the unconnected input.
    EXPECT_EQ(failureOfUpdate(b), text(head, "B has no computed data : processings cannot be performed\n"));

    EXPECT_EQ(runsOfUpdate(a), Names{"A"});
    EXPECT_EQ(runsOfUpdate(b), Names{"B"});
    // Running with the switch off does not validate an operator.
    EXPECT_TRUE(a->isInvalidated() && b->isInvalidated());

    EXPECT_FALSE(Repercussion::setEnable(true));
    b->update();
    Repercussion::setEnable(false);
    b->attachObserver(&recorder);
    // With the switch off this call has no effect: a is still valid at the end. b runs again
    // although it is valid, and sends no validated event.
    a->setToInvalidated();
    b->update();
    EXPECT_EQ(events(), (Names{"B start", "B generated"}));
    EXPECT_FALSE(a->isInvalidated() || b->isInvalidated());
}

TEST_F(Operator, ALoopFailsToUpdateButRunsWithTheSwitchOff)
{
    const auto seed = sum("seed");
    const auto a = sum("A", {out(seed)});
    const auto b = sum("B", {out(a)});
    b->update();
    // Now a reads b and b reads a, so neither can be brought up to date first.
    a->setInputPort(0, out(b));
    EXPECT_EQ(failureOfUpdate(b), "suvo::ProcessObject::update()\n"
                                  "The operator B is part of a cycle : processings cannot be performed\n");

    Repercussion::setEnable(false);
    // The first update left 2 in a and 3 in b. Each run then adds 1 to the other's latest value: a
    // 4, b 5, a 6, b 7.
    for (const auto& op : {a, b, a, b})
        op->update();
    EXPECT_EQ(valueAt(out(b)), 7);

    Repercussion::setEnable(true);
    a->setInputPort(0, out(seed));
    // seed stayed valid throughout, so it does not run again.
    EXPECT_EQ(runsOfUpdate(b), (Names{"A", "B"}));
}

TEST_F(Operator, TheWalksCallTheOverridesTheyReach)
{
    // Counts the calls that reach an operator in the middle of a graph. A walk that did the work
    // without calling the virtual methods would give the right results but leave these counts at
    // 0.
    struct Counted : Sum {
        using Sum::Sum;
        void update() override
        {
            ++updates;
            Sum::update();
        }
        void setToInvalidated() override
        {
            ++invalidations;
            Sum::setToInvalidated();
        }
        int updates = 0;
        int invalidations = 0;
    };
    const auto x = sum("X");
    // The operator writes its runs into this list, which must outlive it and is therefore declared
    // first. It is separate from the list that runsOfUpdate() returns, which is why "A" is absent
    // there.
    Names log;
    const auto a = boost::make_shared<Counted>("A", log, std::vector<const Port*>{out(x)}, 1);
    const auto b = sum("B", {out(a)});
    EXPECT_EQ(runsOfUpdate(b), (Names{"X", "B"}));
    EXPECT_EQ(log, Names{"A"});
    EXPECT_EQ(a->updates, 1);
    // Calls made while the graph was built and updated are of no interest here.
    a->invalidations = 0;
    x->setToInvalidated();
    EXPECT_EQ(a->invalidations, 1);
    EXPECT_TRUE(b->isInvalidated());
}

TEST_F(Operator, AChainOfAnyLengthUpdatesOnASmallStack)
{
    // The stack has 262144 bytes for 100000 operators, under 3 bytes each, so a walk that recursed
    // once per operator would overflow it. The chain is also destroyed inside the lambda, on this
    // same stack.
    onStackOf(256 << 10, [&] {
        std::vector<OperatorPtr> chain{sum("first")};
        while (chain.size() < 100'000)
            chain.push_back(sum("next", {out(chain.back())}));
        EXPECT_EQ(runsOfUpdate(chain.back()).size(), 100'000u);
        // The sum wraps in a short: 100000 - 2 * 65536 is -31072.
        EXPECT_EQ(valueAt(out(chain.back())), static_cast<short>(100'000));
        chain[50'000]->setParameterValue("add", "2");
        // Operators 50000 to 99999 depend on the change, which makes 50000 runs; the first half
        // keeps its results.
        EXPECT_EQ(runsOfUpdate(chain.back()).size(), 50'000u);
        EXPECT_EQ(valueAt(out(chain.back())), static_cast<short>(100'001));
        chain.front()->setToInvalidated();
        EXPECT_TRUE(chain.back()->isInvalidated());
        traces();
    });
}

TEST_F(Operator, AParameterIsTheFirstOfItsName)
{
    const auto a = sum("A");
    a->update();
    // A second parameter of the same name is allowed, but lookups stop at the first, so this one
    // keeps its undefined value to the end.
    a->addParameter(new Parameter("add"));
    // Names are case-sensitive, and an unknown one leaves the operator valid.
    EXPECT_FALSE(a->setParameterValue("ADD", "2"));
    EXPECT_EQ(a->getParameterValue("ADD"), "NO_VALUE_FOR_SPECIFIED_IDNAME");
    EXPECT_FALSE(a->isInvalidated());

    // The value is the same as before, yet setting it still invalidates.
    EXPECT_TRUE(a->setParameterValue("add", "1"));
    EXPECT_TRUE(a->isInvalidated());
    EXPECT_EQ(a->getParameterValue("add"), "1");
    EXPECT_EQ(std::as_const(*a).getParameters().at(1)->getValue(), "VALUE_UNDEFINED");
}

TEST_F(Operator, MissingPortsAndDataAreRefusedOrPassedOver)
{
    const auto a = sum("A");
    // Output 1 exists but has no data, since the factory cannot create a Mesh. It can take no
    // region and must not keep the operator from running.
    a->addOutput("Mesh");
    EXPECT_EQ(in(a), nullptr);
    EXPECT_EQ(out(a, 2), nullptr);
    EXPECT_THROW(a->setInputPort(0, nullptr), std::out_of_range);
    EXPECT_THROW(a->setRequestedRegionOfInterest(2, {}), std::out_of_range);
    EXPECT_THROW(a->setRequestedRegionOfInterest(1, {}), std::logic_error);
    EXPECT_EQ(runsOfUpdate(a), Names{"A"});
    // The literal is split after \xB0 because a hex escape swallows the hex digits that follow;
    // the "1" would become part of it.
    EXPECT_THAT(tracesOf([&] { a->print(); }),
                testing::HasSubstr(text("Output Port n\xB0", "1 PortData : ", out(a, 1), "\n\n-----")));
}

TEST_F(Operator, OutputsTakeTheRequestedRegionOrThatOfTheFirstInput)
{
    const auto first = boost::make_shared<BoxRoi>();
    const auto second = boost::make_shared<BoxRoi>();
    const auto a = sum("A", {}, 2);
    const auto b = sum("B", {out(a), out(a, 1)}, 2);
    a->setRequestedRegionOfInterest(0, first);
    b->setRequestedRegionOfInterest(1, second);
    // A leftover region is planted on an output without a request. As a has no input to take one
    // from either, the update must clear it.
    imageAt(out(a, 1)).roiInUse = second;
    b->update();
    EXPECT_FALSE(imageAt(out(a, 1)).roiInUse);
    // Output 0 has no request and inherits from the first input; output 1 keeps its own request.
    EXPECT_EQ(imageAt(out(b, 0)).roiInUse, first);
    EXPECT_EQ(imageAt(out(b, 1)).roiInUse, second);

    b->setIgnorePreviousROI(true);
    a->setRequestedRegionOfInterest(0, second);
    b->update();
    // With the flag set, the output keeps the region of the previous update although a now
    // requests another.
    EXPECT_EQ(imageAt(out(b)).roiInUse, first);

    b->setIgnorePreviousROI(false);
    // Without a generator on the first input's image, no region is inherited and the old one is
    // cleared.
    imageAt(out(a)).setGenerator(nullptr);
    b->generateOutputRegionOfInterest();
    EXPECT_FALSE(imageAt(out(b)).roiInUse);
}

TEST_F(Operator, LeavesNoPointerToItselfBehind)
{
    auto op = sum("A");
    const auto successor = sum("B");
    ImageObject imported;
    imported.import(imageOf<short>({1}).get(), op.get());
    ImageObject reassigned;
    reassigned.setGenerator(op.get());
    // The field is written directly, so op may still know this image although it now belongs to
    // successor. The destructor must clear only pointers that still lead to op.
    reassigned.m_generator = successor.get();
    const auto replaced = imageOf<short>({1});
    const auto current = imageOf<short>({1});
    // Both images pass through the same port. The one that is replaced must be cleared as well,
    // though no port of op holds it any more.
    for (const auto& image : {replaced, current}) {
        image->m_generator = op.get();
        static_cast<PortData*>(out(op))->setData(image);
    }
    successor->setParent(op.get());
    PortProxy port("ImageObject", op.get());

    op.reset();
    for (const ImageObject* image : {&imported, replaced.get(), current.get()})
        EXPECT_EQ(image->getGenerator(), nullptr);
    EXPECT_EQ(reassigned.getGenerator(), successor.get());
    EXPECT_EQ(successor->getParent(), nullptr);
    EXPECT_EQ(port.getParent(), nullptr);
}

TEST_F(Operator, TracesItsWorkAndPrintsItsPorts)
{
    auto op = sum("A", {nullptr});
    const std::string rule = "-------------------------------\n";
    const std::string image = tracesOf([&] { imageAt(out(op)).print(); });
    op->print();
    EXPECT_EQ(traces(),
              text(rule, "Operator : addr ", op, "   A\n Invalidated = 1\n Parent     = 0\n", rule,
                   "--------------------- Input Ports ---------------\nInput Port n\xB0",
                   "0 Port : this= ", in(op), "\nPort : objecttype= ImageObject\n\n  ConnectedTo = 0\n\n",
                   "--------------------- Output Ports ---------------\nOutput Port n\xB0",
                   "0 PortData : ", out(op), '\n', image,
                   "\n---------------------  Parameters ---------------\nParamter n\xB0",
                   "0 addr =", op->getParameters()[0], "  ID_NAME = add  LITERAL_VALUE = 1\n", rule));

    op = sum("B");
    // The computation time varies, so the line is matched by a pattern that must cover the whole
    // text.
    EXPECT_THAT(tracesOf([&] { op->update(); }),
                testing::MatchesRegex(text("Processing with operator : B - adr : ", op,
                                           "\\. Computation done in [0-9.e-]+ s \n")));
    // Built before reset(), after which op would print as a null address.
    const std::string farewell = text("In process Object destructor B : ", op, '\n');
    op.reset();
    EXPECT_EQ(traces(), farewell);
}

} // namespace
} // namespace suvo::test
