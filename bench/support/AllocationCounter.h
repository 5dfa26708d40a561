#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace Bench {

// Heap allocations made so far by the calling thread: malloc and its relatives, every form of
// operator new, and Bullet's, Recast's and Detour's allocators.
uint64_t AllocationCount();
// The same for the whole process, every thread.
uint64_t ProcessAllocationCount();
// With ROLLSHOT_BENCH_TRAP set, the first allocation inside a scope stops the process with
// SIGTRAP, so that a debugger shows where it came from.
void SetTrapping(bool trapping);

// Counts the allocations made inside a benchmark's timed loop and reports them per iteration:
// "allocs" for the benchmark's own thread (where the game runs), and "allocs_other_threads" when
// another thread of the process allocated meanwhile.
class AllocationScope {
public:
    explicit AllocationScope(benchmark::State& state)
        : _state(state), _start(AllocationCount()), _processStart(ProcessAllocationCount()) {
        SetTrapping(true);
    }
    ~AllocationScope() {
        SetTrapping(false);
        uint64_t own = AllocationCount() - _start;
        uint64_t all = ProcessAllocationCount() - _processStart;
        double iterations = static_cast<double>(_state.iterations());
        auto perIteration = [&](uint64_t n) {
            return benchmark::Counter(iterations > 0 ? static_cast<double>(n) / iterations : 0.0);
        };
        _state.counters["allocs"] = perIteration(own);
        if (all > own) {
            _state.counters["allocs_other_threads"] = perIteration(all - own);
        }
    }

private:
    benchmark::State& _state;
    uint64_t _start;
    uint64_t _processStart;
};

}  // namespace Bench
