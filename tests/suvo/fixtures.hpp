#pragma once

#include <suvo/BasePipeline.hpp>
#include <suvo/ImageObject.hpp>
#include <suvo/Repercussion.hpp>
#include <suvo/detail/withStackRoom.hpp>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <iostream>
#include <sstream>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define SUVO_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SUVO_TEST_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef SUVO_TEST_ADDRESS_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(__SANITIZE_THREAD__)
#define SUVO_TEST_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define SUVO_TEST_THREAD_SANITIZER 1
#endif
#endif
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#define SUVO_TEST_VALGRIND 1
#endif

namespace suvo::test {

using Names = std::vector<std::string>;

template <class... Items>
std::string text(const Items&... items)
{
    std::ostringstream stream;
    (stream << ... << items);
    return stream.str();
}

inline Box boxOf(const std::vector<unsigned int>& sizes, const std::vector<int>& starts = {})
{
    Box box(sizes.size());
    std::copy(sizes.begin(), sizes.end(), box.m_size);
    std::copy(starts.begin(), starts.end(), box.m_start);
    return box;
}

template <class T>
boost::shared_ptr<ImageObject> imageOf(const std::vector<T>& pixels)
{
    auto image = boost::make_shared<ImageObject>();
    image->Allocate(returnPixelType<T>(), boxOf({static_cast<unsigned int>(pixels.size())}));
    std::copy(pixels.begin(), pixels.end(), static_cast<T*>(image->getBuffer()));
    return image;
}

template <class T>
std::vector<T> pixelsOf(const ImageObject& image)
{
    const auto* pixels = static_cast<const T*>(image.getBuffer());
    return {pixels, pixels + image.getPixelNumber()};
}

inline ImageObject& imageAt(const Port* port)
{
    return dynamic_cast<ImageObject&>(*port->getData());
}

inline short valueAt(const Port* port)
{
    return pixelsOf<short>(imageAt(port)).at(0);
}

/// Gives images of one pixel: the parameter "add", plus the sum of the inputs. Logs its name when it runs.
struct Sum : ProcessObject {
    Sum(const std::string& name, Names& log, const std::vector<const Port*>& inputs, unsigned int outputs)
        : log(log)
    {
        setName(name);
        addParameter(new Parameter("add", "1"));
        for (unsigned int i = 0; i < inputs.size(); ++i) {
            addInput("ImageObject");
            setInputPort(i, inputs[i]);
        }
        while (outputs--)
            addOutput("ImageObject");
    }

    void generateData() override
    {
        log.push_back(getName());
        if (whenRun)
            whenRun();
        int sum = std::stoi(getParameterValue("add"));
        for (const Port* input : m_inputs)
            sum += valueAt(input);
        for (const Port* output : m_outputs)
            if (output->getData())
                imageAt(output).import(imageOf<short>({static_cast<short>(sum)}).get(), this);
    }

    Names& log;
    std::function<void()> whenRun;
};

using OperatorPtr = boost::shared_ptr<ProcessObject>;

inline Port* out(const OperatorPtr& op, unsigned int i = 0)
{
    return op->getOutputPort(i);
}

inline PortProxy* in(const OperatorPtr& op, unsigned int i = 0)
{
    return op->getInputPort(i);
}

inline boost::shared_ptr<BasePipeline> pipelineFedBy(const std::vector<const Port*>& inputs)
{
    auto pipeline = boost::make_shared<BasePipeline>();
    for (unsigned int i = 0; i < inputs.size(); ++i) {
        pipeline->addInput("ImageObject");
        pipeline->setInputPort(i, inputs[i]);
    }
    return pipeline;
}

/// Adds an output that forwards `port`.
inline PortProxy* expose(const OperatorPtr& pipeline, const Port* port)
{
    unsigned int i = 0;
    while (out(pipeline, i))
        ++i;
    pipeline->addOutput("ImageObject");
    auto* output = static_cast<PortProxy*>(out(pipeline, i));
    output->connectTo(port);
    return output;
}

/// The lowest and the highest address of this thread's stack.
inline std::pair<std::uintptr_t, std::uintptr_t> threadStack()
{
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    void* address = nullptr;
    std::size_t size = 0;
    pthread_attr_getstack(&attributes, &address, &size);
    pthread_attr_destroy(&attributes);
    const auto low = reinterpret_cast<std::uintptr_t>(address);
    return {low, low + size};
}

/// What the top of a thread's stack holds before its first frame: its descriptor and its variables, which a
/// sanitizer makes large, and the frames that start it.
inline std::size_t topOfAThreadsStack()
{
    static const std::size_t taken = [] {
        std::size_t below = 0;
        pthread_t thread;
        const auto measure = [](void* result) -> void* {
            *static_cast<std::size_t*>(result) =
                threadStack().second - reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
            return nullptr;
        };
        if (pthread_create(&thread, nullptr, measure, &below) == 0)
            pthread_join(thread, nullptr);
        return below;
    }();
    return taken;
}

/// Starts a thread that runs `run(argument)` with `bytes` of stack below its first frame, on a stack mapped
/// here above a page out of reach, and gives what it ended with. glibc would give a thread that asks for a
/// size a larger stack that an earlier thread left in its cache.
inline void* joinThreadOnStackOf(std::size_t bytes, void* (*run)(void*), void* argument)
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t size = (bytes + topOfAThreadsStack() + page - 1) / page * page;
    void* const mapping =
        mmap(nullptr, page + size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapping == MAP_FAILED || mprotect(mapping, page, PROT_NONE) != 0) {
        ADD_FAILURE() << "no stack";
        return nullptr;
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstack(&attributes, static_cast<char*>(mapping) + page, size);
    pthread_t thread;
    void* end = nullptr;
    if (pthread_create(&thread, &attributes, run, argument) == 0)
        pthread_join(thread, &end);
    else
        ADD_FAILURE() << "no thread";
    pthread_attr_destroy(&attributes);
    munmap(mapping, page + size);
    return end;
}

/// Runs `work` on a thread whose stack holds `bytes`, and gives what the thread ended with: null once `work`
/// returns, or the value of its cancellation or of pthread_exit().
inline void* endOfThread(std::size_t bytes, const std::function<void()>& work)
{
    const auto run = [](void* job) -> void* {
        (*static_cast<const std::function<void()>*>(job))();
        return nullptr;
    };
    return joinThreadOnStackOf(bytes, run, const_cast<std::function<void()>*>(&work));
}

/// Runs `work` on a thread whose stack holds `bytes`, and rethrows what it throws.
inline void onStackOf(std::size_t bytes, const std::function<void()>& work)
{
    struct Job {
        const std::function<void()>& work;
        std::exception_ptr failure;
    } job{work, nullptr};
    const auto run = [](void* argument) -> void* {
        auto& job = *static_cast<Job*>(argument);
        try {
            job.work();
        } catch (...) {
            job.failure = std::current_exception();
        }
        return nullptr;
    };
    joinThreadOnStackOf(bytes, run, &job);
    if (job.failure)
        std::rethrow_exception(job.failure);
}

/// Runs `work` on the `size` bytes at `stack`, switched to as a coroutine library would: the thread knows
/// nothing of them, valgrind knows them as a stack.
inline void onStackAt(void* stack, std::size_t size, const std::function<void()>& work)
{
    static thread_local struct {
        const std::function<void()>* work;
        ucontext_t caller;
        ucontext_t callee;
        const void* callerBottom;
        std::size_t callerSize;
    } t_switch;
    t_switch.work = &work;
    getcontext(&t_switch.callee);
    t_switch.callee.uc_stack.ss_sp = stack;
    t_switch.callee.uc_stack.ss_size = size;
    t_switch.callee.uc_link = nullptr;
    makecontext(
        &t_switch.callee,
        [] {
#ifdef SUVO_TEST_ADDRESS_SANITIZER
            __sanitizer_finish_switch_fiber(nullptr, &t_switch.callerBottom, &t_switch.callerSize);
#endif
            (*t_switch.work)();
#ifdef SUVO_TEST_ADDRESS_SANITIZER
            __sanitizer_start_switch_fiber(nullptr, t_switch.callerBottom, t_switch.callerSize);
#endif
            swapcontext(&t_switch.callee, &t_switch.caller);
        },
        0);
#ifdef SUVO_TEST_VALGRIND
    const unsigned valgrindStack = VALGRIND_STACK_REGISTER(stack, static_cast<char*>(stack) + size);
#endif
#ifdef SUVO_TEST_ADDRESS_SANITIZER
    void* fakeStack = nullptr;
    __sanitizer_start_switch_fiber(&fakeStack, stack, size);
#endif
    swapcontext(&t_switch.caller, &t_switch.callee);
#ifdef SUVO_TEST_ADDRESS_SANITIZER
    __sanitizer_finish_switch_fiber(fakeStack, nullptr, nullptr);
#endif
#ifdef SUVO_TEST_VALGRIND
    VALGRIND_STACK_DEREGISTER(valgrindStack);
#endif
}

/// Gives this thread another stack reserve for its lifetime.
class StackReserve {
public:
    explicit StackReserve(std::size_t bytes) : m_former(detail::setStackReserve(bytes)) {}
    StackReserve(const StackReserve&) = delete;
    StackReserve& operator=(const StackReserve&) = delete;
    ~StackReserve() { detail::setStackReserve(m_former); }

private:
    std::size_t m_former;
};

struct Recorder : IObserver {
    void onDataHasBeenGenerated(ProcessObject* op) override { note(op, "generated"); }
    void onStartComputingData(ProcessObject* op) override { note(op, "start"); }
    void onInvalidated(ProcessObject* op) override { note(op, "invalidated"); }
    void onValidated(ProcessObject* op) override { note(op, "validated"); }
    void onParameterHasBeenChanged(ProcessObject* op) override { note(op, "parameter"); }

    void note(ProcessObject* op, const char* event) { events.push_back(op->getName() + ' ' + event); }

    Names events;
};

/// Collects the traces, the runs of the operators and what `recorder` hears. Each getter starts afresh.
class SuvoTest : public testing::Test {
protected:
    ~SuvoTest() override
    {
        std::cout.rdbuf(m_console);
        Repercussion::setEnable(true);
    }

    boost::shared_ptr<Sum> sum(const std::string& name, const std::vector<const Port*>& inputs = {},
                               unsigned int outputs = 1)
    {
        return boost::make_shared<Sum>(name, m_runs, inputs, outputs);
    }

    std::string traces()
    {
        std::string written = m_traces.str();
        m_traces.str({});
        return written;
    }

    template <class Action>
    std::string tracesOf(Action action)
    {
        traces();
        action();
        return traces();
    }

    Names runsOfUpdate(const OperatorPtr& op)
    {
        m_runs.clear();
        op->update();
        return m_runs;
    }

    static std::string failureOfUpdate(const OperatorPtr& op)
    {
        try {
            op->update();
        } catch (const std::ios_base::failure& failure) {
            return failure.what();
        }
        return "no failure";
    }

    Names events() { return std::exchange(recorder.events, {}); }

    Recorder recorder;

private:
    Names m_runs;
    std::stringbuf m_traces;
    std::streambuf* m_console = std::cout.rdbuf(&m_traces);
};

} // namespace suvo::test
