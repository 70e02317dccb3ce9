/*
 * Walks a received pipeline depth first, before it is converted or sent back, and throws if it
 * contains itself, is nested too deeply or unfolds into too many operators. One walker serves both
 * purposes; for sending, it also follows the ends of links and fills empty image slots.
 */
#include <dbkro/dbkroException.hpp>
#include <dbkro/wrappers/detail/fields.hpp>
#include <dbkro/wrappers/detail/operatorFields.hpp>
#include <dbkro/wrappers/detail/receivedPipeline.hpp>

#include <algorithm>
#include <vector>

namespace dbkro::detail {
namespace {

// The outermost pipeline has depth 0, so an operator inside 100 pipelines passes and one inside
// 101 is refused.
constexpr std::size_t maxDepth = 100;
constexpr std::size_t maxOperators = 100'000;

/// Walks the operators as the conversion or the writer will.
class Unfolding {
public:
    enum Purpose { Converting, Sending };

    explicit Unfolding(Purpose purpose) : m_purpose(purpose) {}

    void visit(ns1__WSProcessObject* op)
    {
        if (!op)
            return;
        // Compares with the enclosing pipelines only. An operator that is referred to twice side
        // by side is no cycle, and is accepted and counted twice.
        if (std::find(m_enclosing.begin(), m_enclosing.end(), op) != m_enclosing.end())
            throw dbkroException("pipeline re\347u invalide : il se contient lui-m\352me");
        // Counts visits, not distinct records: if each pipeline lists the next one twice, 20
        // levels stand for about a million operators, and the walk stops at visit 100,001.
        if (++m_operators > maxOperators || m_enclosing.size() > maxDepth)
            throw dbkroException("pipeline re\347u invalide : trop d'op\351rateurs imbriqu\351s");
        // Changes the received record in place. The blank image is one shared static object, so
        // nobody may delete it through this list.
        if (m_purpose == Sending && op->OutputImages)
            std::replace(op->OutputImages->items.begin(), op->OutputImages->items.end(),
                         static_cast<ns1__WSImage*>(nullptr), blankImage());
        if (auto* pipeline = dynamic_cast<ns1__WSPipeline*>(op))
            visitContent(*pipeline);
    }

private:
    void visitContent(const ns1__WSPipeline& pipeline)
    {
        m_enclosing.push_back(&pipeline);
        for (ns1__WSProcessObject* op : items(pipeline.ProcessObjects))
            visit(op);
        // The writer unfolds both ends of a link as well, so they count towards the limits and can
        // close a cycle.
        if (m_purpose == Sending) {
            for (const ns1__WSLink* link : items(pipeline.Links)) {
                visit(link->ProcessObjectIn);
                visit(link->ProcessObjectOut);
            }
        }
        // Leaves the path again, so that a sibling referring to this pipeline is not taken for a
        // cycle.
        m_enclosing.pop_back();
    }

    Purpose m_purpose;
    std::vector<const ns1__WSProcessObject*> m_enclosing;
    std::size_t m_operators = 0;
};

} // namespace

void checkNesting(ns1__WSPipeline& pipeline)
{
    Unfolding(Unfolding::Converting).visit(&pipeline);
}

void prepareToSendBack(ns1__WSPipeline& pipeline)
{
    Unfolding(Unfolding::Sending).visit(&pipeline);
}

} // namespace dbkro::detail
