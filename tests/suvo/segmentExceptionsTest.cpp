// A walk that goes on on new segments of stack keeps the C++ runtime's count of exceptions as a plain
// recursion does, whatever leaves it and whatever the thread handles meanwhile.
#include "segmentFixtures.hpp"

namespace suvo::test {
namespace {

int endValue = 0;

/// What ends the deepest level: an exception that the top catches, or the end of the thread.
struct End {
    const char* what;
    void (*end)();
    bool endsTheThread;
};
const End ends[] = {
    {"a C++ exception", [] { throw std::runtime_error("thrown"); }, false},
    {"a foreign exception", raiseForeignException, false},
    {"a cancellation",
     [] {
         pthread_cancel(pthread_self());
         pthread_testcancel();
     },
     true},
    {"pthread_exit", [] { pthread_exit(&endValue); }, true},
};

/// Goes `depth` levels down through withStackRoom(), each noting the uncaught exceptions as it is left.
void descend(int depth, void (*end)(), std::vector<int>& seen)
{
    struct Witness {
        std::vector<int>& seen;
        ~Witness() { seen.push_back(std::uncaught_exceptions()); }
    } witness{seen};
    if (depth == 0)
        end();
    else
        detail::withStackRoom([&] { descend(depth - 1, end, seen); });
}

/// What the levels of the walks that `end` ends see as they are left, and what the walks' caller sees after
/// each: two walks when it catches what ends them, and one that ends the thread otherwise.
struct Seen {
    std::vector<int> levels;
    std::vector<int> caller;
    void* end = nullptr;
};

Seen walk(const End& end, void (*handled)(), std::size_t reserve)
{
    Seen seen;
    seen.end = endOfThread(smallStack, [&] {
        const auto walks = [&] {
            detail::setStackReserve(reserve);
            if (end.endsTheThread) {
                // A catch (...) here would end the process while the thread handles an exception.
                struct Witness {
                    std::vector<int>& seen;
                    ~Witness() { seen.push_back(std::uncaught_exceptions()); }
                } witness{seen.caller};
                descend(20, end.end, seen.levels);
            }
            for (int walk = 0; walk < 2; ++walk) {
                try {
                    descend(20, end.end, seen.levels);
                } catch (...) {
                    seen.caller.push_back(std::uncaught_exceptions());
                }
            }
        };
        if (handled)
            whileHandling(handled, walks);
        else
            walks();
    });
    return seen;
}

TEST(SegmentExceptions, EachLevelAndTheCatcherCountTheExceptionsOfAPlainRecursion)
{
    for (const End& end : ends)
        for (const Throw& handled : throws) {
            // The runtime ends the process as it catches a foreign exception while the thread handles one.
            if (end.end == raiseForeignException && handled.raise)
                continue;
            if (end.end == ends[3].end && !pthreadExitFromASegment)
                continue;
            SCOPED_TRACE(text(end.what, " while the thread handles ", handled.what));
            const Seen plain = walk(end, handled.raise, 0);
            const Seen moved = walk(end, handled.raise, everyCall);
            EXPECT_EQ(moved.levels, plain.levels);
            EXPECT_EQ(moved.caller, plain.caller);
            EXPECT_EQ(moved.end, plain.end);
            // What a plain recursion gives.
            const int unwinding = end.end == ends[0].end ? 1 : 0;
            EXPECT_EQ(plain.levels, std::vector<int>(end.endsTheThread ? 21 : 42, unwinding));
            EXPECT_EQ(plain.caller, std::vector<int>(end.endsTheThread ? 1 : 2, 0));
        }
}

} // namespace
} // namespace suvo::test
