#include "Measure.hpp"

#include <suvo/BasePipeline.hpp>
#include <suvo/restrictImageToRoi.hpp>

#include <boost/make_shared.hpp>

#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>

namespace {

using suvo::ImageObject;
using suvo::PixelType;

constexpr unsigned int pixelCount = 512 * 512 * 64;

void allocateVolume(ImageObject& image, PixelType::Type type)
{
    suvo::Box region(3);
    region.m_size[0] = region.m_size[1] = 512;
    region.m_size[2] = 64;
    image.Allocate(type, region);
    std::memset(image.getBuffer(), 1, pixelCount * suvo::getSizeOf(type));
}

ImageObject& imageAt(const suvo::Port* port)
{
    return static_cast<ImageObject&>(*port->getData());
}

// Not inlined, so that the pipeline and the direct calls run the very same code.
[[gnu::noinline]] void increment(const ImageObject& input, ImageObject& output)
{
    const auto* from = static_cast<const short*>(input.getBuffer());
    auto* to = static_cast<short*>(output.getBuffer());
    std::transform(from, from + output.getPixelNumber(), to, [](short pixel) { return pixel + 1; });
}

struct Increment : suvo::ProcessObject {
    Increment()
    {
        addInput("ImageObject");
        addOutput("ImageObject");
    }

    void generateData() override { increment(imageAt(getInputPort(0)), imageAt(getOutputPort(0))); }
};

/// A pipeline of operators in a row. Their images are empty until they are allocated.
struct Chain : suvo::BasePipeline {
    explicit Chain(int length)
    {
        addInput("ImageObject");
        addOutput("ImageObject");
        setInputPort(0, &source);
        const suvo::Port* last = getInputPort(0);
        for (int i = 0; i < length; ++i) {
            const auto op = boost::make_shared<Increment>();
            registerOperator(op);
            op->setInputPort(0, last);
            last = op->getOutputPort(0);
        }
        static_cast<suvo::PortProxy*>(getOutputPort(0))->connectTo(last);
    }

    void invalidateAll()
    {
        setToInvalidated();
        if (!m_operators.back()->isInvalidated())
            throw std::logic_error("the invalidation did not reach the end of the chain");
    }

    suvo::PortData source{"ImageObject", nullptr};
};

double pipelineOverhead()
{
    Chain chain(8);
    std::vector<ImageObject*> images{&imageAt(&chain.source)};
    for (const suvo::ProcessObject* op : chain.getOperators())
        images.push_back(&imageAt(op->getOutputPort(0)));
    for (ImageObject* image : images)
        allocateVolume(*image, PixelType::SHORT);

    const auto throughPipeline = [&] {
        chain.invalidateAll();
        chain.update();
    };
    const auto directly = [&] {
        for (std::size_t i = 1; i < images.size(); ++i)
            increment(*images[i - 1], *images[i]);
    };
    return bench::medianRatio(41, throughPipeline, directly);
}

double pipelineScaling()
{
    const auto lifeOf = [](int length) {
        Chain chain(length);
        chain.update();
        chain.invalidateAll();
    };
    // Ten short chains have as many operators as the long one, and are as exposed to the machine's load.
    const auto shortChains = [&] {
        for (int i = 0; i < 10; ++i)
            lifeOf(1'000);
    };
    const auto longChain = [&] { lifeOf(10'000); };
    return bench::medianRatio(41, longChain, shortChains);
}

/// Pipelines nested `depth` deep, built from the innermost out as a recursive builder would: each level
/// holds an operator that reads the level's input and feeds the next level, whose output is the level's.
void nestedLife(int depth)
{
    suvo::PortData source("ImageObject", nullptr);
    boost::shared_ptr<suvo::BasePipeline> inner;
    for (int level = 0; level < depth; ++level) {
        const auto pipeline = boost::make_shared<suvo::BasePipeline>();
        pipeline->addInput("ImageObject");
        pipeline->addOutput("ImageObject");
        const auto op = boost::make_shared<Increment>();
        pipeline->registerOperator(op);
        op->setInputPort(0, pipeline->getInputPort(0));
        auto* const output = static_cast<suvo::PortProxy*>(pipeline->getOutputPort(0));
        if (inner) {
            inner->setInputPort(0, op->getOutputPort(0));
            pipeline->registerOperator(inner);
            output->connectTo(inner->getOutputPort(0));
        } else {
            output->connectTo(op->getOutputPort(0));
        }
        inner = pipeline;
    }
    inner->setInputPort(0, &source);
    Increment reader;
    reader.setInputPort(0, inner->getOutputPort(0));
    reader.update();
    inner->setToInvalidated();
    if (!reader.isInvalidated() || !inner->isInvalidated())
        throw std::logic_error("the invalidation did not cross the nesting");
    reader.update();
}

double nestingScaling()
{
    const auto shallow = [] {
        for (int i = 0; i < 10; ++i)
            nestedLife(2'000);
    };
    return bench::medianRatio(
        11, [] { nestedLife(20'000); }, shallow);
}

/// An operator that computes nothing, which a plain recursion written here can walk as well: the steps of
/// update() and setToInvalidated(), without the library's checks of the stack, of cycles and of pipelines.
struct Idle : suvo::ProcessObject {
    Idle()
    {
        addInput("ImageObject");
        addOutput("ImageObject");
    }

    void generateData() override {}

    void plainUpdate()
    {
        for (unsigned int i = 0; const suvo::PortProxy* input = getInputPort(i); ++i) {
            const auto data = input->getData();
            if (!data)
                throw std::logic_error("an input has no data");
            if (!data->isUptodate())
                static_cast<Idle*>(data->getGenerator())->plainUpdate();
        }
        if (isInvalidated()) {
            generateOutputRegionOfInterest();
            updateOutputData();
        }
        setToValidated();
    }

    void plainInvalidate()
    {
        m_invalidated = true;
        fireOnInvalidated();
        for (unsigned int o = 0; const suvo::Port* output = getOutputPort(o); ++o)
            for (suvo::PortProxy* reader : output->getAttachments())
                if (auto* owner = static_cast<Idle*>(reader->getParent()); !owner->isInvalidated())
                    owner->plainInvalidate();
    }
};

double walkVsRecursion()
{
    suvo::PortData source("ImageObject", nullptr);
    std::vector<boost::shared_ptr<Idle>> chain;
    const suvo::Port* last = &source;
    for (int i = 0; i < 1'000; ++i) {
        chain.push_back(boost::make_shared<Idle>());
        chain.back()->setInputPort(0, last);
        last = chain.back()->getOutputPort(0);
    }
    const auto walked = [&] {
        chain.back()->update();
        chain.front()->setToInvalidated();
    };
    const auto recursed = [&] {
        chain.back()->plainUpdate();
        chain.front()->plainInvalidate();
    };
    const auto check = [&] {
        if (!chain.back()->isInvalidated())
            throw std::logic_error("the invalidation did not reach the end of the chain");
    };
    return bench::medianRatio(101, walked, recursed, check);
}

/// Runs `work` on a thread with a stack of `bytes`.
void onSmallStack(std::size_t bytes, const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    const auto run = [](void* job) -> void* {
        (*static_cast<const std::function<void()>*>(job))();
        return nullptr;
    };
    if (pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)) != 0)
        throw std::runtime_error("no thread");
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

/// 1 when a chain of 100,000 operators updates and invalidates on a thread with a stack of 1 MiB. A child
/// process runs it, so that a stack overflow ends the child only.
double chainOnSmallStack()
{
    const pid_t child = fork();
    if (child == 0) {
        onSmallStack(1 << 20, [] {
            std::vector<boost::shared_ptr<Increment>> chain;
            suvo::PortData source("ImageObject", nullptr);
            const suvo::Port* last = &source;
            for (int i = 0; i < 100'000; ++i) {
                chain.push_back(boost::make_shared<Increment>());
                chain.back()->setInputPort(0, last);
                last = chain.back()->getOutputPort(0);
            }
            chain.back()->update();
            chain.front()->setToInvalidated();
            if (!chain.back()->isInvalidated())
                std::_Exit(1);
            while (!chain.empty())
                chain.pop_back();
        });
        std::_Exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child)
        throw std::runtime_error("the child did not run");
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 1 : 0;
}

/// An operator that computes nothing, with an input for each port given.
struct Node : suvo::ProcessObject {
    explicit Node(const std::vector<const suvo::Port*>& inputs = {})
    {
        for (unsigned int i = 0; i < inputs.size(); ++i) {
            addInput("ImageObject");
            setInputPort(i, inputs[i]);
        }
        addOutput("ImageObject");
    }

    void generateData() override {}
};

/// The time of `walk` on a thread with a stack of 64 KiB, smaller than the library's reserve, over that on
/// one of 8 MiB. `settle` readies the graph for the next walk.
double smallOverLargeStack(const std::function<void()>& walk, const std::function<void()>& settle)
{
    return bench::medianRatio(
        11, [&] { onSmallStack(64 << 10, walk); }, [&] { onSmallStack(8 << 20, walk); }, settle);
}

/// The worst, over three walks that visit 100,000 siblings one level below where they start, of the time
/// on a small stack over that on a large one.
double smallStackWideVsLarge()
{
    constexpr int width = 100'000;
    std::vector<boost::shared_ptr<Node>> sources;
    std::vector<const suvo::Port*> outputs;
    for (int i = 0; i < width; ++i) {
        sources.push_back(boost::make_shared<Node>());
        outputs.push_back(sources.back()->getOutputPort(0));
    }
    Node sink(outputs);
    const double update = smallOverLargeStack([&] { sink.update(); },
                                              [&] {
                                                  for (const auto& source : sources)
                                                      source->setToInvalidated();
                                              });

    Node source;
    std::vector<boost::shared_ptr<Node>> readers;
    for (int i = 0; i < width; ++i)
        readers.push_back(boost::make_shared<Node>(std::vector<const suvo::Port*>{source.getOutputPort(0)}));
    const double invalidation = smallOverLargeStack(
        [&] {
            source.setToInvalidated();
            if (!readers.back()->isInvalidated())
                throw std::logic_error("the invalidation did not reach the readers");
        },
        [&] {
            for (const auto& reader : readers)
                reader->update();
        });

    suvo::BasePipeline pipeline;
    for (int i = 0; i < width; ++i) {
        const auto op = boost::make_shared<Node>();
        pipeline.registerOperator(op);
        op->update();
    }
    const double question = smallOverLargeStack(
        [&] {
            if (pipeline.isInvalidated())
                throw std::logic_error("an operator of the pipeline is invalidated");
        },
        [] {});
    return std::max({update, invalidation, question});
}

double maskVsCopy()
{
    const auto image = boost::make_shared<ImageObject>();
    const auto mask = boost::make_shared<ImageObject>();
    ImageObject copy;
    allocateVolume(*image, PixelType::SHORT);
    allocateVolume(*mask, PixelType::UCHAR);
    allocateVolume(copy, PixelType::SHORT);
    std::mt19937 random(1);
    std::generate_n(static_cast<unsigned char*>(mask->getBuffer()), pixelCount, [&] { return random() % 2; });

    const auto masking = [&] { suvo::restrictImageToRoi(image, mask); };
    const auto copying = [&] {
        std::memcpy(copy.getBuffer(), image->getBuffer(), pixelCount * sizeof(short));
    };
    return bench::medianRatio(101, masking, copying);
}

} // namespace

int main()
{
    const bench::DiscardedTraces traces;
    bench::report("pipeline_overhead", pipelineOverhead());
    bench::report("pipeline_scaling", pipelineScaling());
    bench::report("nesting_scaling", nestingScaling());
    bench::report("walk_vs_recursion", walkVsRecursion());
    bench::report("chain_small_stack", chainOnSmallStack());
    bench::report("small_stack_wide_vs_large", smallStackWideVsLarge());
    bench::report("mask_vs_copy", maskVsCopy());
}
