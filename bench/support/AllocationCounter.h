#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace Bench {

// Heap allocations made by this process so far (every operator new).
uint64_t AllocationCount();
// With ROLLSHOT_BENCH_TRAP set, the first allocation inside a scope stops the process with
// SIGTRAP, so that a debugger shows where it came from.
void SetTrapping(bool trapping);

// Counts the allocations made inside a benchmark's timed loop and reports them per iteration as
// the counter "allocs".
class AllocationScope {
public:
    explicit AllocationScope(benchmark::State& state) : _state(state), _start(AllocationCount()) {
        SetTrapping(true);
    }
    ~AllocationScope() {
        SetTrapping(false);
        double iterations = static_cast<double>(_state.iterations());
        _state.counters["allocs"] = benchmark::Counter(
            iterations > 0 ? static_cast<double>(AllocationCount() - _start) / iterations : 0.0);
    }

private:
    benchmark::State& _state;
    uint64_t _start;
};

}  // namespace Bench
