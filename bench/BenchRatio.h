#pragma once
// Ratios of a benchmark's operation to its reference (memcpy of the same
// bytes, a bare parse, the long way of the same step), measured side by
// side in one run so that the load of a shared machine spoils them as little
// as it can: both are timed with the CPU time of the calling thread (time
// spent waiting for a core does not count) in many short batches, subject
// and reference taking turns (the first of each round alternating), and each
// round gives one ratio of the two batches. Reported: the median of the
// rounds' ratios as the counter itself, and its spread as the counters
// `<name>_q1` and `<name>_q3` (the quartiles of the rounds' ratios).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace tavor::bench {

inline double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// CPU seconds per call of one batch of `calls` calls.
template <class Fn>
double BatchSecondsPerCall(Fn& fn, std::int64_t calls) {
    const double start = ThreadCpuSeconds();
    for (std::int64_t i = 0; i < calls; ++i) fn();
    return (ThreadCpuSeconds() - start) / static_cast<double>(calls);
}

// Calls per batch so that one batch of fn takes about `seconds`; `made`
// (when given) adds the calls the estimate made.
template <class Fn>
std::int64_t CallsFor(Fn& fn, double seconds, std::int64_t* made = nullptr) {
    std::int64_t calls = 1;
    while (calls < (std::int64_t{1} << 40)) {
        const double per = BatchSecondsPerCall(fn, calls);
        if (made) *made += calls;
        if (per * static_cast<double>(calls) >= seconds / 4) {
            return std::max<std::int64_t>(1, static_cast<std::int64_t>(seconds / std::max(per, 1e-12)));
        }
        calls *= 4;
    }
    return calls;
}

struct RatioOptions {
    int rounds = 41;
    double batchSeconds = 0.002;
    // Both batches of a round make the subject's number of calls: for twins
    // that must stay on the same frames (a subject that does the
    // reference's work and more).
    bool sameCalls = false;
};

struct Ratio {
    double median = 0;
    double q1 = 0;
    double q3 = 0;
    double Value() const { return median; }
};

// The quartiles of `values` (sorted in place; not empty).
inline Ratio RatioOf(std::vector<double>& values) {
    std::sort(values.begin(), values.end());
    auto at = [&](double q) {
        const double pos = q * static_cast<double>(values.size() - 1);
        const auto lo = static_cast<std::size_t>(pos);
        const std::size_t hi = std::min(lo + 1, values.size() - 1);
        return values[lo] + (values[hi] - values[lo]) * (pos - static_cast<double>(lo));
    };
    return Ratio{at(0.5), at(0.25), at(0.75)};
}

template <class Subject, class Reference>
Ratio MeasureRatio(Subject&& subject, Reference&& reference, RatioOptions options = {}) {
    std::int64_t estimateCalls = 0;
    const std::int64_t subjectCalls = CallsFor(subject, options.batchSeconds, &estimateCalls);
    std::int64_t referenceCalls = subjectCalls;
    if (options.sameCalls) {
        // The reference catches up with the subject's estimate.
        for (std::int64_t i = 0; i < estimateCalls; ++i) reference();
    } else {
        referenceCalls = CallsFor(reference, options.batchSeconds);
    }
    std::vector<double> ratios;
    ratios.reserve(static_cast<std::size_t>(std::max(options.rounds, 1)));
    for (int i = 0; i < std::max(options.rounds, 1); ++i) {
        double s = 0;
        double r = 0;
        if (i % 2 == 0) {
            s = BatchSecondsPerCall(subject, subjectCalls);
            r = BatchSecondsPerCall(reference, referenceCalls);
        } else {
            r = BatchSecondsPerCall(reference, referenceCalls);
            s = BatchSecondsPerCall(subject, subjectCalls);
        }
        ratios.push_back(s / std::max(r, 1e-12));
    }
    return RatioOf(ratios);
}

// Sets the counter `name` and its quartiles (see the file comment), each
// less `less` (1 for a share: subject time over reference time, less one).
inline void SetRatioCounters(benchmark::State& state, const std::string& name, const Ratio& ratio, double less = 0) {
    state.counters[name] = ratio.median - less;
    state.counters[name + "_q1"] = ratio.q1 - less;
    state.counters[name + "_q3"] = ratio.q3 - less;
}

// Sets the counter `name` (for instance "vs_memcpy") to subject time over
// reference time, with its spread.
template <class Subject, class Reference>
void SetRatioCounter(benchmark::State& state, const char* name, Subject&& subject, Reference&& reference,
                     RatioOptions options = {}) {
    SetRatioCounters(state, name, MeasureRatio(subject, reference, options));
}

}  // namespace tavor::bench
