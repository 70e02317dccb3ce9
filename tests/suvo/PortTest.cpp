/*
 * Checks how input ports find data and how they let go of it. A PortProxy holds no data itself:
 * getData() follows its connections until it reaches a PortData, so a change in the middle of a
 * chain is seen at its end. Connections that cannot work are refused with a message, and a lost
 * one marks the reading operator as invalidated.
 */
#include "fixtures.hpp"

#include <boost/weak_ptr.hpp>

namespace suvo::test {
namespace {

using Ports = SuvoTest;

static_assert(!std::is_copy_constructible_v<PortData> && !std::is_copy_constructible_v<PortProxy>);

TEST_F(Ports, AChainOfProxiesHandsOnTheDataAtItsEnd)
{
    PortData first("ImageObject", nullptr);
    PortData second("ImageObject", nullptr);
    PortProxy middle("ImageObject", nullptr);
    PortProxy end("ImageObject", nullptr);
    // The end is joined before the middle leads anywhere, which works because the chain is
    // followed at the time of getData().
    end.connectTo(&middle);
    middle.connectTo(&first);
    EXPECT_EQ(end.getData(), first.getData());
    EXPECT_EQ(PortProxy::getConnection(&middle), &first);
    EXPECT_EQ(PortProxy::getConnection(&first), nullptr);

    middle.connectTo(&second);
    EXPECT_EQ(end.getData(), second.getData());
    EXPECT_EQ(first.getNumberOfUse(), 0u);
    // Only the direct connection counts: middle uses second, while end uses middle.
    EXPECT_EQ(second.getNumberOfUse(), 1u);

    middle.connectTo(nullptr);
    EXPECT_FALSE(end.getData());
    EXPECT_EQ(second.getNumberOfUse(), 0u);
}

TEST_F(Ports, ARefusedConnectionChangesNothing)
{
    const auto a = sum("A");
    const auto b = sum("B", {out(a)});
    b->update();
    PortProxy otherType("Mesh", nullptr);
    PortProxy next("ImageObject", nullptr);
    PortProxy last("ImageObject", nullptr);
    next.connectTo(in(b));
    last.connectTo(&next);

    // The second case joins the port to itself. The third closes a longer ring, in(b) to last to
    // next and back to in(b), which getData() could never leave.
    const std::pair<const Port*, const char*> refusals[] = {{&otherType, "data object types differ"},
                                                            {in(b), "it would close a ring of proxies"},
                                                            {&last, "it would close a ring of proxies"}};
    for (const auto& [port, reason] : refusals) {
        // Drops earlier output, so that the next check sees this refusal alone.
        traces();
        in(b)->connectTo(port);
        EXPECT_EQ(traces(), text("PortProxy::connectTo Connection impossible because ", reason, '\n'));
        EXPECT_TRUE(in(b)->isConnectedTo(out(a)));
        EXPECT_FALSE(b->isInvalidated());
    }
}

TEST_F(Ports, LosingAConnectionInvalidatesTheReader)
{
    const std::function<void(OperatorPtr&, OperatorPtr&)> losses[] = {
        [](auto& source, auto&) { source.reset(); },
        [](auto& source, auto&) { source->disconnectAllOutputPorts(); },
        [](auto&, auto& reader) { reader->disconnectAllPorts(); },
    };
    for (const auto& lose : losses) {
        OperatorPtr source = sum("A");
        // Both inputs read the same output, so a loss must undo each of the two connections and
        // not stop at the first.
        OperatorPtr reader = sum("B", {out(source), out(source)});
        reader->update();
        lose(source, reader);
        EXPECT_TRUE(reader->isInvalidated());
        EXPECT_TRUE(in(reader, 0)->isConnectedTo(nullptr) && in(reader, 1)->isConnectedTo(nullptr));
    }
}

TEST_F(Ports, SetDataTakesOnlyDataOfThePortsType)
{
    PortData port("ImageObject", nullptr);
    const boost::weak_ptr<DataObject> former = port.getData();
    const auto image = imageOf<short>({1});
    port.setData(image);
    EXPECT_EQ(port.getData(), image);
    EXPECT_TRUE(former.expired());
    EXPECT_THROW(port.setData({}), std::invalid_argument);

    PortData mesh("Mesh", nullptr);
    // The factory cannot create a Mesh, so the port starts without data.
    EXPECT_FALSE(mesh.getData());
    EXPECT_EQ(tracesOf([&] { mesh.print(); }), text("PortData : ", &mesh, '\n'));
    const auto setImage = [&] {
        // The death test matches what its child process writes to stderr, so cout is redirected
        // there. The redirection happens in the child and leaves this process alone.
        std::cout.rdbuf(std::cerr.rdbuf());
        mesh.setData(image);
    };
    EXPECT_EXIT(setImage(), testing::ExitedWithCode(1), "^PortData::setData incoherent connexion\n$");
}

} // namespace
} // namespace suvo::test
