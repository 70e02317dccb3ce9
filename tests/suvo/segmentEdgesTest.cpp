// Walks that go on on new segments of stack behave as plain calls at the edges of a thread's life too.
#include "segmentFixtures.hpp"

#include <suvo/MaskRoi.hpp>

#include <sys/mman.h>

#include <cfenv>
#include <csignal>

namespace suvo::test {
namespace {

struct Kept {
    Names log;
    std::vector<OperatorPtr> chain;
};

/// Keeps a chain until the thread ends, with a thread_local made before the library's own.
void keepAChainTillTheEnd()
{
    thread_local Kept kept;
    kept.chain = chainOf(200, kept.log);
    kept.chain.back()->update();
}

// What the thread or the process destroys last still walks the graph, with what the library kept for the
// thread gone.
struct Teardown {
    const char* when;
    void (*work)();
};
const Teardown teardowns[] = {
    {"at exit",
     [] {
         detail::setStackReserve(everyCall);
         static Kept kept;
         kept.chain = chainOf(200, kept.log);
         kept.chain.back()->update();
         std::exit(0);
     }},
    {"at the end of a thread", [] { endOfThread(smallStack, keepAChainTillTheEnd); }},
    {"at the end of many threads, which leave no segment behind",
     [] {
         const std::size_t before = detail::segmentsMapped();
         for (int i = 0; i < 10; ++i)
             endOfThread(smallStack, keepAChainTillTheEnd);
         if (detail::segmentsMapped() != before)
             std::_Exit(1);
     }},
};

class Segments : public SuvoTest {};

TEST_F(Segments, AGraphTornDownLastWorksAsAnyOther)
{
    for (const Teardown& teardown : teardowns)
        EXPECT_TRUE(exitsCleanly(teardown.work)) << teardown.when;
}

int endValue = 0;

struct Ending {
    const char* how;
    void (*end)();
    void* value;
};
const Ending endings[] = {
    {"cancelled",
     [] {
         pthread_cancel(pthread_self());
         pthread_testcancel();
     },
     PTHREAD_CANCELED},
    {"pthread_exit", [] { pthread_exit(&endValue); }, &endValue},
};

TEST_F(Segments, AThreadEndedInAWalkUnwindsAsOnItsOwnStack)
{
    for (const Ending& ending : endings)
        for (const Throw& handled : throws) {
            if (ending.value == &endValue && !pthreadExitFromASegment)
                continue;
            SCOPED_TRACE(text(ending.how, " while the thread handles ", handled.what));
            Names log;
            const auto chain = chainOf(100, log);
            static_cast<Sum&>(*chain[50]).whenRun = ending.end;
            bool unwound = false;
            bool returned = false;
            const int freed = g_exceptionsFreed;
            void* const end = endOfThread(smallStack, [&] {
                struct Witness {
                    bool& unwound;
                    ~Witness() { unwound = true; }
                } witness{unwound};
                // Each level on a segment of its own, so that the unwinding crosses fifty of them.
                detail::setStackReserve(everyCall);
                const auto walk = [&] {
                    chain.back()->update();
                    returned = true;
                };
                if (handled.raise)
                    whileHandling(handled.raise, walk);
                else
                    walk();
            });
            EXPECT_EQ(end, ending.value);
            EXPECT_TRUE(unwound);
            EXPECT_FALSE(returned);
            // The exception that the thread handled is freed as the unwinding leaves its handler.
            EXPECT_EQ(g_exceptionsFreed, freed + (handled.raise ? 1 : 0));
            // Every update left on the way has let go of its operator, which a second one would take for a
            // cycle.
            static_cast<Sum&>(*chain[50]).whenRun = nullptr;
            log.clear();
            chain.back()->update();
            ASSERT_EQ(log.size(), 50u);
            EXPECT_EQ(log.front(), "50");
            EXPECT_EQ(valueAt(out(chain.back())), 100);
        }
}

TEST_F(Segments, PrintingNestedPipelinesGoesDeeperThanTheThreadsStack)
{
    constexpr int depth = 5'000;
    endOfThread(smallStack, [&] {
        auto nesting = boost::make_shared<BasePipeline>();
        for (int level = 1; level < depth; ++level) {
            auto outer = boost::make_shared<BasePipeline>();
            outer->registerOperator(nesting);
            nesting = outer;
        }
        traces();
        nesting->print();
        const std::string printed = traces();
        std::size_t pipelines = 0;
        for (auto at = printed.find("PIPELINE PORTS"); at != std::string::npos;
             at = printed.find("PIPELINE PORTS", at + 1))
            ++pipelines;
        EXPECT_EQ(pipelines, static_cast<std::size_t>(depth));
    });
}

TEST(SegmentEdges, AChainOfMasksIsDestroyedDeeperThanTheThreadsStack)
{
    endOfThread(smallStack, [] {
        // Each image's region is a mask whose image has the next one as its region.
        auto first = boost::make_shared<ImageObject>();
        ImageObject* image = first.get();
        for (int i = 0; i < 100'000; ++i) {
            auto region = boost::make_shared<MaskRoi>();
            auto mask = boost::make_shared<ImageObject>();
            ImageObject* const next = mask.get();
            region->setMaskImage(std::move(mask));
            image->roiInUse = std::move(region);
            image = next;
        }
        first.reset();
    });
}

/// What a call leaves of the thread's state: a signal blocked, and a rounding mode.
struct ThreadState {
    bool blocked;
    int rounding;

    static ThreadState now()
    {
        sigset_t mask;
        pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        return {sigismember(&mask, SIGUSR2) == 1, std::fegetround()};
    }
};

TEST_F(Segments, AMovedCallLeavesTheThreadAsAPlainCallDoes)
{
    for (const std::size_t reserve : {std::size_t{0}, everyCall}) {
        SCOPED_TRACE(reserve == 0 ? "plain" : "moved");
        Names log;
        const auto chain = chainOf(3, log);
        static_cast<Sum&>(*chain[1]).whenRun = [] {
            sigset_t usr2;
            sigemptyset(&usr2);
            sigaddset(&usr2, SIGUSR2);
            pthread_sigmask(SIG_BLOCK, &usr2, nullptr);
            std::fesetround(FE_UPWARD);
        };
        ThreadState before{};
        ThreadState after{};
        endOfThread(smallStack, [&] {
            before = ThreadState::now();
            const StackReserve moving(reserve);
            chain.back()->update();
            after = ThreadState::now();
        });
        EXPECT_FALSE(before.blocked);
        EXPECT_NE(before.rounding, FE_UPWARD);
        EXPECT_TRUE(after.blocked);
        EXPECT_EQ(after.rounding, FE_UPWARD);
    }
}

/// A walk over many siblings one level below its start, and what makes the next walk do the same again.
struct WideWalk {
    std::function<void()> walk;
    std::function<void()> settle;
};
constexpr int width = 1'000;
struct Wide {
    const char* name;
    WideWalk (*make)(Names& log, std::vector<OperatorPtr>& kept);
};
const Wide wides[] = {
    {"an update of an operator with many inputs",
     [](Names& log, std::vector<OperatorPtr>& kept) -> WideWalk {
         std::vector<const Port*> inputs;
         for (int i = 0; i < width; ++i) {
             kept.push_back(boost::make_shared<Sum>("source", log, std::vector<const Port*>{}, 1));
             inputs.push_back(out(kept.back()));
         }
         const auto sink = boost::make_shared<Sum>("sink", log, inputs, 1);
         return {[sink] { sink->update(); },
                 [&kept] {
                     for (const OperatorPtr& source : kept)
                         source->setToInvalidated();
                 }};
     }},
    {"an invalidation of many readers",
     [](Names& log, std::vector<OperatorPtr>& kept) -> WideWalk {
         const auto source = boost::make_shared<Sum>("source", log, std::vector<const Port*>{}, 1);
         for (int i = 0; i < width; ++i)
             kept.push_back(boost::make_shared<Sum>("reader", log, std::vector<const Port*>{out(source)}, 1));
         return {[source, &kept] {
                     source->setToInvalidated();
                     EXPECT_TRUE(kept.back()->isInvalidated());
                 },
                 [&kept] {
                     for (const OperatorPtr& reader : kept)
                         reader->update();
                 }};
     }},
    {"a question to a pipeline of many operators",
     [](Names& log, std::vector<OperatorPtr>& kept) -> WideWalk {
         const auto pipeline = boost::make_shared<BasePipeline>();
         for (int i = 0; i < width; ++i) {
             kept.push_back(boost::make_shared<Sum>("inner", log, std::vector<const Port*>{}, 1));
             pipeline->registerOperator(kept.back());
         }
         return {[pipeline] { EXPECT_FALSE(pipeline->isInvalidated()); },
                 [&kept] {
                     for (const OperatorPtr& inner : kept)
                         inner->update();
                 }};
     }},
};

TEST_F(Segments, ALevelMovesOnceAndNotOnceForEachSibling)
{
    for (const Wide& wide : wides) {
        SCOPED_TRACE(wide.name);
        Names log;
        std::vector<OperatorPtr> kept;
        const WideWalk wideWalk = wide.make(log, kept);
        std::size_t moves = 0;
        const auto countMoves = [&] {
            const std::size_t before = detail::movesOnThisThread();
            wideWalk.walk();
            moves = detail::movesOnThisThread() - before;
        };
        // On a thread whose stack is smaller than the reserve, and on a stack that the caller made.
        wideWalk.settle();
        endOfThread(smallStack, countMoves);
        EXPECT_EQ(moves, 1u);
        void* const stack =
            mmap(nullptr, smallStack, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(stack, MAP_FAILED);
        wideWalk.settle();
        onStackAt(stack, smallStack, countMoves);
        munmap(stack, smallStack);
        EXPECT_EQ(moves, 1u);
    }
}

} // namespace
} // namespace suvo::test
