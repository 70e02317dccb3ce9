#include "fixtures.hpp"

#include <suvo/StackBounds.hpp>

#include <sys/mman.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>

namespace suvo::test {
namespace {

constexpr std::size_t everyCall = std::numeric_limits<std::size_t>::max();

[[gnu::noinline]] std::uintptr_t frameAddress()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

TEST(StackRoom, ACallMovesOnlyWhenTheReserveIsNotLeft)
{
    onStackOf(256 << 10, [] {
        const auto [low, high] = threadStack();
        const auto onThisStack = [low = low, high = high] {
            const std::uintptr_t frame = detail::withStackRoom(frameAddress);
            return frame >= low && frame < high;
        };
        // The check is made a few frames below this one.
        const std::size_t left = frameAddress() - low;
        EXPECT_TRUE(onThisStack());
        {
            const StackReserve reserve(left - (16 << 10));
            EXPECT_TRUE(onThisStack());
        }
        {
            const StackReserve reserve(left + (16 << 10));
            EXPECT_FALSE(onThisStack());
        }
        const StackReserve reserve(0);
        EXPECT_TRUE(onThisStack());
    });
}

TEST(StackRoom, AMovedCallGivesBackItsResultOrItsException)
{
    const StackReserve reserve(everyCall);
    EXPECT_EQ(*detail::withStackRoom([] { return std::make_unique<std::string>("moved"); }), "moved");
    // Three segments deep, and back through them.
    const auto nested = [](int value) {
        return detail::withStackRoom([&] {
            return detail::withStackRoom([&] {
                return detail::withStackRoom([&]() -> int {
                    if (value < 0)
                        throw std::invalid_argument("negative");
                    return value * 2;
                });
            });
        });
    };
    EXPECT_EQ(nested(21), 42);
    try {
        nested(-1);
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& failure) {
        EXPECT_STREQ(failure.what(), "negative");
    }
    // One caught on the segment goes no further, and the next call finds everything as before.
    EXPECT_EQ(detail::withStackRoom([] {
                  try {
                      throw 7;
                  } catch (int caught) {
                      return caught;
                  }
              }),
              7);
    EXPECT_EQ(nested(1), 2);
}

/// Goes `depth` levels down, each with a kilobyte of its own on the stack, and counts them.
int descend(int depth)
{
    volatile char frame[1024];
    frame[depth % 1024] = 1;
    return depth == 0 ? 0 : frame[depth % 1024] + detail::withStackRoom([&] { return descend(depth - 1); });
}

/// Runs `work` on a stack of 64 KiB that this test maps, as a coroutine library would, and that the
/// thread knows nothing of.
void onStackOfItsOwn(const std::function<void()>& work)
{
    constexpr std::size_t size = 64 << 10;
    void* const stack = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(stack, MAP_FAILED);
    onStackAt(stack, size, work);
    munmap(stack, size);
}

TEST(StackRoom, ARecursionGoesDeeperThanItsThreadsStack)
{
    int reached = 0;
    onStackOf(256 << 10, [&] { reached = descend(20'000); });
    EXPECT_EQ(reached, 20'000);
    // Nothing tells how much room is left on a stack that the thread did not start on.
    onStackOfItsOwn([&] { reached = descend(20'000); });
    EXPECT_EQ(reached, 20'000);
}

TEST(StackRoom, AStackThatTheCallerNamesIsUsedDownToItsReserve)
{
    onStackOf(8 << 20, [] {
        // A coroutine's stack inside the thread's own, where the thread's bounds promise megabytes of room.
        constexpr std::size_t size = 256 << 10;
        char stack[size];
        const auto low = reinterpret_cast<std::uintptr_t>(stack);
        int reached = 0;
        onStackAt(stack, size, [&] {
            const StackBounds bounds(stack, size);
            const auto onThisStack = [&] {
                const std::uintptr_t frame = detail::withStackRoom(frameAddress);
                return frame >= low && frame < low + size;
            };
            const std::size_t left = frameAddress() - low;
            {
                const StackReserve reserve(left - (16 << 10));
                EXPECT_TRUE(onThisStack());
            }
            {
                const StackReserve reserve(left + (16 << 10));
                EXPECT_FALSE(onThisStack());
            }
            reached = descend(20'000);
        });
        EXPECT_EQ(reached, 20'000);
        // Gone with its scope: the thread's own stack is known again.
        const auto [threadLow, threadHigh] = threadStack();
        const std::uintptr_t frame = detail::withStackRoom(frameAddress);
        EXPECT_TRUE(frame >= threadLow && frame < threadHigh);
    });
}

} // namespace
} // namespace suvo::test
