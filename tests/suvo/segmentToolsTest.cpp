// Walks that go on on new segments of stack are plain calls to a signal handler, and to the tools that
// watch a program: the thread and leak sanitizers and valgrind.
#include "segmentFixtures.hpp"

#include <signal.h>

#include <atomic>
#include <thread>

namespace suvo::test {
namespace {

class SegmentTools : public SuvoTest {};

/// A pipeline for a signal handler to ask, and what the handler found.
struct Probe {
    boost::shared_ptr<BasePipeline> pipeline;
    std::atomic<int> answers{0};
    std::atomic<int> wrong{0};
};
Probe* g_probe = nullptr;

void askThePipeline(int)
{
    // It allocates nothing. Its answer is false, unless the handler runs on a switch that a move of its own
    // overwrote.
    if (g_probe->pipeline->isInvalidated())
        ++g_probe->wrong;
    ++g_probe->answers;
}

TEST_F(SegmentTools, AHandlerThatWalksDuringAMoveWalksAsOnAPlainStack)
{
    Names log;
    Probe probe;
    probe.pipeline = boost::make_shared<BasePipeline>();
    std::vector<OperatorPtr> inner;
    for (int i = 0; i < 3; ++i) {
        inner.push_back(boost::make_shared<Sum>("inner", log, std::vector<const Port*>{}, 1));
        probe.pipeline->registerOperator(inner.back());
        inner.back()->update();
    }
    g_probe = &probe;
    struct sigaction asking {};
    asking.sa_handler = askThePipeline;
    sigemptyset(&asking.sa_mask);
    struct sigaction former {};
    ASSERT_EQ(sigaction(SIGUSR1, &asking, &former), 0);

    const auto chain = chainOf(3, log);
    const std::size_t mapped = detail::segmentsMapped();
    pthread_t walker{};
    std::atomic<bool> started{false};
    std::atomic<bool> walking{true};
    std::atomic<bool> sent{false};
    std::thread signals([&] {
        while (!started)
            sched_yield();
        // One signal at a time, so that the thread walks between them.
        while (walking) {
            const int answers = probe.answers;
            pthread_kill(walker, SIGUSR1);
            while (walking && probe.answers == answers)
                sched_yield();
        }
        sent = true;
    });
    constexpr int walks = 1'000;
    endOfThread(smallStack, [&] {
        // Every walk of the thread and of its handler moves.
        detail::setStackReserve(everyCall);
        // The first walk of a thread looks its stack up, which only a call outside a handler may do.
        chain.back()->update();
        walker = pthread_self();
        started = true;
        while (probe.answers == 0)
            sched_yield();
        for (int walk = 0; walk < walks; ++walk) {
            chain.front()->setToInvalidated();
            chain.back()->update();
        }
        walking = false;
        // No signal is sent to a thread that has ended.
        while (!sent)
            sched_yield();
    });
    signals.join();
    sigaction(SIGUSR1, &former, nullptr);
    EXPECT_EQ(probe.wrong, 0);
    EXPECT_GT(probe.answers, 0);
    EXPECT_EQ(log.size(), 3u + 3u * (walks + 1));
    // Nor did a handler that gave a segment back while the thread gave back its own keep one of them.
    EXPECT_EQ(detail::segmentsMapped(), mapped);
}

TEST_F(SegmentTools, AThreadMovesAHundredThousandTimes)
{
    Names log;
    const auto chain = chainOf(2, log);
    std::size_t moves = 0;
    endOfThread(smallStack, [&] {
        detail::setStackReserve(everyCall);
        const std::size_t before = detail::movesOnThisThread();
        for (int walk = 0; walk < 100'000; ++walk)
            chain.back()->update();
        moves = detail::movesOnThisThread() - before;
    });
    EXPECT_EQ(moves, 100'000u);
    EXPECT_EQ(log.size(), 2u);
}

int depthOf(int levels)
{
    return levels == 0 ? 0 : 1 + detail::withStackRoom([&] { return depthOf(levels - 1); });
}

TEST_F(SegmentTools, ARecursionGoesDeeperThanTheThreadSanitizerFollowsOnOneStack)
{
    // The thread sanitizer keeps some 65,000 calls of a thread, or of a segment.
    int reached = 0;
    endOfThread(smallStack, [&] { reached = depthOf(100'000); });
    EXPECT_EQ(reached, 100'000);
}

#ifdef SUVO_TEST_VALGRIND
TEST_F(SegmentTools, ValgrindFindsNoErrorInAWalkFourSegmentsDeep)
{
    const unsigned errors = VALGRIND_COUNT_ERRORS;
    Names log;
    const auto chain = chainOf(20'000, log);
    std::size_t moves = 0;
    endOfThread(smallStack, [&] {
        const std::size_t before = detail::movesOnThisThread();
        chain.back()->update();
        chain.front()->setToInvalidated();
        moves = detail::movesOnThisThread() - before;
    });
    EXPECT_GE(moves, 4u);
    EXPECT_EQ(log.size(), 20'000u);
    EXPECT_EQ(VALGRIND_COUNT_ERRORS, errors);
}
#endif

TEST_F(SegmentTools, ALeakCheckAtExitFromASegmentScansTheThreadsOwnStack)
{
    // The leak sanitizer, where there is one, ends the process with another status when it finds a leak.
    EXPECT_TRUE(exitsCleanly([] {
        const std::vector<int> kept(1'000, 1);
        Names log;
        const auto chain = chainOf(3, log);
        static_cast<Sum&>(*chain[0]).whenRun = [&kept] { std::exit(kept.size() == 1'000 ? 0 : 1); };
        detail::setStackReserve(everyCall);
        chain.back()->update();
        std::_Exit(2);
    }));
}

} // namespace
} // namespace suvo::test
