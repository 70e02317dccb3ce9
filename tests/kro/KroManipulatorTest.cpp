/*
 * Checks the functions that link, search and edit the operators of a pipeline. Each test starts
 * from the small fixture graph, changes it through KroManipulator and compares the links as one
 * line of text. A link is a pair of ports with the consumer first and the producer second, while
 * createLink takes the producer first. The order of the links matters, since searches and
 * deletions take the first match.
 */
#include <kro/KroManipulator.hpp>
#include <kro/adopt.hpp>

#include <gmock/gmock.h>

#include <list>
#include <type_traits>

// Code written to the model's interface names the link types without namespace, from any namespace.
namespace client {

static_assert(std::is_same_v<OperatorPort, std::pair<const kro::ProcessObject*, int>>);
static_assert(std::is_same_v<Link, std::pair<OperatorPort, OperatorPort>>);
static_assert(std::is_same_v<Link, kro::Link> && std::is_same_v<OperatorPort, kro::OperatorPort>);
static_assert(std::is_same_v<decltype(kro::Pipeline::links), std::list<Link>>);

// Takes the link by non-const reference, so it compiles only if Link names the very type that the
// pipeline stores and no conversion is needed.
int consumerPort(Link& link)
{
    return link.first.second;
}

OperatorPort producerEnd(const Link& link)
{
    return link.second;
}

} // namespace client

namespace {

using kro::KroManipulator;
using testing::ElementsAre;

/// The pipeline P feeds A; A feeds B; B feeds both inputs of C, from its outputs 1 and 0.
class Graph : public testing::Test {
protected:
    // Runs after the member initializers, so all three operators are already in the pipeline when
    // the links are made.
    Graph()
    {
        pipeline.operatorName = "P";
        KroManipulator::createLink(p, p, 0, a, 0);
        KroManipulator::createLink(p, a, 2, b, 0);
        KroManipulator::createLink(p, b, 1, c, 0);
        KroManipulator::createLink(p, b, 0, c, 1);
    }

    static kro::ProcessObject* named(const char* name)
    {
        auto* op = new kro::ProcessObject;
        op->operatorName = name;
        return op;
    }

    // Writes each link as producer and port, then consumer and port, in list order: "B1>C0" is
    // output 1 of B into input 0 of C. A null operator appears as "-".
    std::string links() const
    {
        const auto name = [](const OperatorPort& end) {
            return (end.first ? end.first->operatorName : "-") + std::to_string(end.second);
        };
        std::string text;
        for (const auto& [consumer, producer] : pipeline.links)
            text += name(producer) + '>' + name(consumer) + ' ';
        return text;
    }

    // Declared before the operators, whose initializers add to it. They are added as C, A, B, so a
    // result in the order of the links cannot come from the order of the list.
    kro::Pipeline pipeline;
    kro::Pipeline* p = &pipeline;
    kro::ProcessObject* c = kro::adopt(pipeline.operators, named("C"));
    kro::ProcessObject* a = kro::adopt(pipeline.operators, named("A"));
    kro::ProcessObject* b = kro::adopt(pipeline.operators, named("B"));
};

// Input 0 of C gets a second producer here, and the earlier link from B still wins. The next
// operators have one entry per link, so C appears twice for B.
TEST_F(Graph, FindsNeighbours)
{
    KroManipulator::createLink(p, a, 5, c, 0);
    KroManipulator::createLink(p, b, 1, a, 3);
    EXPECT_EQ(KroManipulator::getPrevious(p, c, 0), b);
    EXPECT_EQ(KroManipulator::getPreviousPort(p, c, 0), 1);
    EXPECT_EQ(KroManipulator::getPrevious(p, c, 2), nullptr);
    EXPECT_EQ(KroManipulator::getPreviousPort(p, c, 2), -1);
    EXPECT_THAT(KroManipulator::getNext(p, b), ElementsAre(c, c, a));
    EXPECT_THAT(KroManipulator::getNext(p, b, 1), ElementsAre(c, a));
    EXPECT_THAT(KroManipulator::getNext(p, a, 2), ElementsAre(b));
}

// An entry counts when no operator feeds it, and getFirst gives a result only if exactly one entry
// counts. A repeated A makes two, and so does a null entry until a link feeds it; a cycle leaves
// none.
TEST_F(Graph, EveryEntryOfTheOperatorsIsACandidateForFirst)
{
    EXPECT_EQ(KroManipulator::getFirst(p), a); // The pipeline's own port feeds it: no operator does.
    pipeline.operators.push_back(a);
    EXPECT_EQ(KroManipulator::getFirst(p), nullptr);
    pipeline.operators.back() = nullptr;
    EXPECT_EQ(KroManipulator::getFirst(p), nullptr);
    KroManipulator::createLink(p, c, 3, nullptr, 0);
    EXPECT_EQ(KroManipulator::getFirst(p), a);
    KroManipulator::createLink(p, c, 0, a, 1);
    EXPECT_EQ(KroManipulator::getFirst(p), nullptr);
    pipeline.links.clear();
    EXPECT_EQ(KroManipulator::getFirst(p), nullptr);
}

TEST_F(Graph, DeletesOnlyTheFirstEqualLink)
{
    Link link = KroManipulator::createLink(p, a, 2, b, 0);
    EXPECT_EQ(client::consumerPort(link), 0);
    EXPECT_EQ(client::producerEnd(link), OperatorPort(a, 2));
    EXPECT_EQ(KroManipulator::deleteLink(p, a, 2, b, 0), link);
    EXPECT_EQ(links(), "P0>A0 B1>C0 B0>C1 A2>B0 ");
    EXPECT_TRUE(KroManipulator::contain(p, link));
    // Nothing matches port 0 of A, yet the link that was asked for is still returned.
    link = KroManipulator::deleteLink(p, a, 0, b, 0);
    EXPECT_FALSE(KroManipulator::contain(p, link));
    KroManipulator::disconnectOperatorOutputs(p, b);
    EXPECT_EQ(links(), "P0>A0 A2>B0 ");
}

// The links from B to C keep their ports and places but now start at X, one new link joins output
// 0 of B to input 0 of X, and the link from C back to B is left alone.
TEST_F(Graph, InsertingReroutesTheLinksBetweenTheNeighbours)
{
    KroManipulator::createLink(p, c, 0, b, 1);
    KroManipulator::insertOperator(p, b, named("X"), c);
    EXPECT_EQ(links(), "P0>A0 A2>B0 X1>C0 X0>C1 C0>B1 B0>X0 ");
    EXPECT_EQ(pipeline.operators.back()->operatorName, "X");
}

TEST_F(Graph, InsertingWithoutAPreviousOperatorAddsNoLink)
{
    const std::string before = links();
    kro::ProcessObject* x = named("X");
    KroManipulator::insertOperator(p, nullptr, x, nullptr);
    EXPECT_EQ(links(), before);
    KroManipulator::insertOperator(p, nullptr, x, c);
    EXPECT_EQ(links(), before);
    EXPECT_THAT(pipeline.operators, ElementsAre(c, a, b, x, x));
}

// The outputs of B pass to A with B's port numbers, and B itself stays in the pipeline. Once A has
// no producer, its outgoing links are removed.
TEST_F(Graph, RemovingBridgesTheOperatorOrCutsItsLinks)
{
    KroManipulator::removeOperator(p, b);
    EXPECT_EQ(links(), "P0>A0 A1>C0 A0>C1 ");
    EXPECT_TRUE(KroManipulator::contain(p, b));
    pipeline.links.pop_front();
    KroManipulator::removeOperator(p, a);
    EXPECT_EQ(links(), "");
}

} // namespace
