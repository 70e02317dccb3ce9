/*
 * Keeps a per-thread stack of budgets, where the newest one receives the grants and pays the
 * charges.
 */
#include <dbkro/dbkroException.hpp>
#include <dbkro/wrappers/detail/fields.hpp>

namespace dbkro::detail {
namespace {

// An honest list of patients makes 1.8 bytes of the model per byte received.
constexpr unsigned long long perByteReceived = 3;
// Every budget starts with this much: after a response of 1,000 bytes, 1,048,576 + 3,000 =
// 1,051,576 bytes may be made.
constexpr unsigned long long atLeast = 1 << 20;

thread_local UnfoldingBudget* current = nullptr;

} // namespace

UnfoldingBudget::UnfoldingBudget() : m_former(current), m_left(atLeast)
{
    current = this;
}

UnfoldingBudget::~UnfoldingBudget()
{
    // Brings back the enclosing budget, so budgets must end in the reverse order of their
    // creation.
    current = m_former;
}

void UnfoldingBudget::grant(unsigned long long received)
{
    if (current)
        current->m_left += perByteReceived * received;
}

void UnfoldingBudget::charge(unsigned long long bytes)
{
    if (!current)
        return;
    // Comparing first keeps the unsigned subtraction from wrapping round. Setting the rest to 0
    // makes further charges fail even if the exception is caught.
    if (bytes > current->m_left) {
        current->m_left = 0;
        throw dbkroException(
            "r\351ponse refus\351e : elle se d\351plie au-del\340 de ce que sa taille permet");
    }
    current->m_left -= bytes;
}

} // namespace dbkro::detail
