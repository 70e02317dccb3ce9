#include "Measure.hpp"

#include <kro/Pipeline.hpp>
#include <kro/adopt.hpp>

#include <memory>
#include <vector>

namespace {

/// A stored chain of named operators, each fed by the one before it and the first by the pipeline.
std::unique_ptr<kro::Pipeline> storedChain(int length)
{
    auto pipeline = std::make_unique<kro::Pipeline>();
    const kro::ProcessObject* last = pipeline.get();
    for (int i = 0; i < length; ++i) {
        kro::ProcessObject* op = kro::adopt(pipeline->operators, new kro::ProcessObject);
        op->operatorName = "Threshold";
        pipeline->links.push_back({{op, 0}, {last, 0}});
        last = op;
    }
    return pipeline;
}

/// The time to free `count` stored chains of `length` operators; building them is not timed.
double freeing(int count, int length)
{
    std::vector<std::unique_ptr<kro::Pipeline>> pipelines;
    for (int i = 0; i < count; ++i)
        pipelines.push_back(storedChain(length));
    return bench::seconds([&] { pipelines.clear(); });
}

double pipelineFreeScaling()
{
    // Ten short chains have as many operators as the long one, so the ratio is that of the time per
    // operator. The two take turns to go first, so that the machine's load weighs on both alike.
    const auto shortChains = [] { return freeing(10, 100'000); };
    const auto longChain = [] { return freeing(1, 1'000'000); };
    shortChains();
    longChain();
    std::vector<double> ratios;
    for (int round = 0; round < 11; ++round) {
        const bool shortFirst = round % 2 == 0;
        const double before = shortFirst ? shortChains() : 0;
        const double time = longChain();
        ratios.push_back(time / (shortFirst ? before : shortChains()));
    }
    return bench::median(ratios);
}

} // namespace

int main()
{
    bench::report("pipeline_free_scaling", pipelineFreeScaling());
}
