// What the conversion of received records may unfold into: the budget of the session that received them,
// and, while another lives, that one's.
#include <dbkro/dbkroException.hpp>
#include <dbkro/wrappers/detail/fields.hpp>

#include <gmock/gmock.h>

#include <new>

namespace {

using dbkro::detail::UnfoldingBudget;

constexpr unsigned long long mebibyte = 1 << 20;

TEST(UnfoldingBudget, OneThatEndsGivesBackTheOneBeforeIt)
{
    // Where each inner budget lives, beyond its end: a budget left in force after its end is charged there,
    // and seen, instead of in memory that something else has taken.
    alignas(UnfoldingBudget) unsigned char storage[sizeof(UnfoldingBudget)];
    {
        UnfoldingBudget outer;
        UnfoldingBudget::grant(mebibyte); // Three times the bytes received, besides what each starts with.
        for (int sibling = 0; sibling < 3; ++sibling) {
            auto* inner = new (storage) UnfoldingBudget;
            EXPECT_THROW(UnfoldingBudget::charge(2 * mebibyte), dbkro::dbkroException);
            inner->~UnfoldingBudget();
            EXPECT_NO_THROW(UnfoldingBudget::charge(mebibyte)) << sibling;
        }
        // What the siblings left of the outer budget.
        EXPECT_NO_THROW(UnfoldingBudget::charge(mebibyte));
        EXPECT_THROW(UnfoldingBudget::charge(1), dbkro::dbkroException);
    }
    // Without a budget, nothing is counted.
    EXPECT_NO_THROW(UnfoldingBudget::charge(~0ULL));
}

} // namespace
