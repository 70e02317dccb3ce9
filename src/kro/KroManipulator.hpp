#pragma once

#include <kro/Pipeline.hpp>

#include <vector>

namespace kro {

/// Queries and edits of a stored pipeline's graph. Operators are compared by address and are never
/// followed, created or deleted; links are walked in list order.
class KroManipulator {
public:
    virtual ~KroManipulator();

    /// The producer of the first link into that input port, or null.
    static ProcessObject* getPrevious(Pipeline* pipeline, ProcessObject* op, int port);
    /// The output port of that producer, or -1.
    static int getPreviousPort(Pipeline* pipeline, ProcessObject* op, int port);

    /// The consumer of every link out of `op`, once per link.
    static std::vector<ProcessObject*> getNext(Pipeline* pipeline, ProcessObject* op);
    static std::vector<ProcessObject*> getNext(Pipeline* pipeline, ProcessObject* op, int port);

    /// The only entry of `operators` that no link from an operator feeds; null when there are none or
    /// several. Every entry is a candidate: an operator listed twice is two, and a null entry is one.
    static ProcessObject* getFirst(const Pipeline* pipeline);

    static bool contain(Pipeline* pipeline, ProcessObject* op);
    static bool contain(Pipeline* pipeline, Link& link);

    /// Appends the link, even when an equal one is there.
    static Link createLink(Pipeline* pipeline, ProcessObject* producer, int producerPort,
                           ProcessObject* consumer, int consumerPort);
    /// Removes the first equal link, if any.
    static Link deleteLink(Pipeline* pipeline, ProcessObject* producer, int producerPort,
                           ProcessObject* consumer, int consumerPort);

    /// Feeds `added` from `prev` on ports 0 and makes it the producer of the links from `prev` to `next`;
    /// either neighbour may be null. The pipeline owns `added` from then on.
    static void insertOperator(Pipeline* pipeline, ProcessObject* prev, ProcessObject* added,
                               ProcessObject* next);

    /// Takes `op` out of the links: its consumers are fed by the producer of its input 0, on unchanged
    /// port numbers, or by nothing when there is none. It stays in `operators`.
    static void removeOperator(Pipeline* pipeline, ProcessObject* op);

    static void disconnectOperatorOutputs(Pipeline* pipeline, ProcessObject* op);
};

} // namespace kro
