#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <vector>

namespace bench {

/// The wall-clock time of one call and of the destruction of what it returns: a user pays for both.
template <class Work>
double seconds(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    static_cast<void>(work());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// `values` must not be empty.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return (values[(values.size() - 1) / 2] + values[values.size() / 2]) / 2;
}

/// The median over `rounds` of the time of `measured` over that of `reference`, after one warm-up of each.
/// The two run back to back and take turns to go first, so that the machine's load weighs on both alike.
/// `settle` runs untimed after each of them, so that neither pays for what the other left behind.
template <class Measured, class Reference, class Settle>
double medianRatio(int rounds, Measured&& measured, Reference&& reference, Settle&& settle)
{
    const auto timed = [&](auto& work) {
        const double time = seconds(work);
        settle();
        return time;
    };
    timed(measured);
    timed(reference);
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const bool referenceFirst = round % 2 == 0;
        const double before = referenceFirst ? timed(reference) : 0;
        const double time = timed(measured);
        ratios.push_back(time / (referenceFirst ? before : timed(reference)));
    }
    return median(ratios);
}

template <class Measured, class Reference>
double medianRatio(int rounds, Measured&& measured, Reference&& reference)
{
    return medianRatio(rounds, measured, reference, [] {});
}

/// Prints the line `name value`, also while a DiscardedTraces lives.
inline void report(const char* name, double value)
{
    std::printf("%s %.3f\n", name, value);
    std::fflush(stdout);
}

/// While it lives, what the libraries write to std::cout is formatted as usual and then dropped.
class DiscardedTraces : private std::streambuf {
public:
    DiscardedTraces() : m_former(std::cout.rdbuf(this)) {}
    DiscardedTraces(const DiscardedTraces&) = delete;
    DiscardedTraces& operator=(const DiscardedTraces&) = delete;
    ~DiscardedTraces() override { std::cout.rdbuf(m_former); }

private:
    int_type overflow(int_type character) override { return traits_type::not_eof(character); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }

    std::streambuf* m_former;
};

} // namespace bench
