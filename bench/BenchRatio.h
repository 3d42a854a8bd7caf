#pragma once
// Ratios of a benchmark's operation to its reference (memcpy of the same
// bytes, a bare parse, the long way of the same step), measured side by
// side in one run: both are timed in alternating batches, and each keeps its
// fastest batch, so that the load of a shared machine spoils the ratio as
// little as it can. The ratio is a counter of the benchmark it belongs to.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace tavor::bench {

// Seconds per call of one batch of `calls` calls.
template <class Fn>
double BatchSecondsPerCall(Fn& fn, std::int64_t calls) {
    const auto start = std::chrono::steady_clock::now();
    for (std::int64_t i = 0; i < calls; ++i) fn();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / static_cast<double>(calls);
}

// Calls per batch so that one batch of fn takes about `seconds`.
template <class Fn>
std::int64_t CallsFor(Fn& fn, double seconds) {
    std::int64_t calls = 1;
    while (calls < (std::int64_t{1} << 40)) {
        const double per = BatchSecondsPerCall(fn, calls);
        if (per * static_cast<double>(calls) >= seconds / 4) {
            return std::max<std::int64_t>(1, static_cast<std::int64_t>(seconds / std::max(per, 1e-12)));
        }
        calls *= 4;
    }
    return calls;
}

struct Ratio {
    double subjectSeconds;    // per call, fastest batch
    double referenceSeconds;  // per call, fastest batch
    double Value() const { return subjectSeconds / referenceSeconds; }
};

// subject and reference are each timed in `rounds` alternating batches of
// about `batchSeconds`.
template <class Subject, class Reference>
Ratio MeasureRatio(Subject&& subject, Reference&& reference, int rounds = 7, double batchSeconds = 0.02) {
    const std::int64_t subjectCalls = CallsFor(subject, batchSeconds);
    const std::int64_t referenceCalls = CallsFor(reference, batchSeconds);
    Ratio r{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int i = 0; i < rounds; ++i) {
        r.subjectSeconds = std::min(r.subjectSeconds, BatchSecondsPerCall(subject, subjectCalls));
        r.referenceSeconds = std::min(r.referenceSeconds, BatchSecondsPerCall(reference, referenceCalls));
    }
    return r;
}

// Sets the counter `name` (for instance "vs_memcpy") to subject time over
// reference time.
template <class Subject, class Reference>
void SetRatioCounter(benchmark::State& state, const char* name, Subject&& subject, Reference&& reference) {
    state.counters[name] = MeasureRatio(subject, reference).Value();
}

}  // namespace tavor::bench
