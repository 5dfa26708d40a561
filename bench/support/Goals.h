#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <limits>
#include <string>

namespace Bench {

// The best time per iteration over chunks of iterations: on a busy machine the quickest chunk is
// the one least disturbed by other work, which makes a ratio of two such times steady.
class BestChunk {
public:
    using Clock = std::chrono::steady_clock;
    explicit BestChunk(int chunk) : _chunk(chunk) {}

    // Call around every iteration.
    void Begin() {
        if (_inChunk == 0) {
            _start = Clock::now();
        }
    }
    // True when a chunk just ended.
    bool End() {
        if (++_inChunk < _chunk) {
            return false;
        }
        double seconds = std::chrono::duration<double>(Clock::now() - _start).count();
        _best = std::min(_best, seconds / _chunk);
        _inChunk = 0;
        return true;
    }
    int Chunk() const { return _chunk; }
    double Seconds() const { return _best == std::numeric_limits<double>::infinity() ? 0 : _best; }

private:
    int _chunk;
    int _inChunk = 0;
    Clock::time_point _start;
    double _best = std::numeric_limits<double>::infinity();
};

// Reports a benchmark's time as a ratio to a reference measured alongside it in the same run
// ("ratio", "floor_us", "goal"); `hotAllocations` is its allocations per iteration, which must
// be 0. At the end the binary prints every ratio and, with --check-goals, fails when one is over
// its goal or allocated.
void ReportRatio(benchmark::State& state, const std::string& name, double seconds,
                 double floorSeconds, double goal, double hotAllocations);

// Prints the ratios; false when a goal is missed.
bool PrintGoals();

}  // namespace Bench
