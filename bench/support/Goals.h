#pragma once

#include <benchmark/benchmark.h>

#include <string>

namespace Bench {

// Ratios to a reference benchmark of the same run, with the goal each must stay within. The
// reference records its time per iteration; every measured benchmark after it reports "ratio"
// (and the goal as "goal"); at the end the binary prints them all and, with --check-goals,
// fails when one is over its goal or a hot benchmark allocated.
void RecordFloor(const std::string& name, double secondsPerIteration);
// Reports the ratio of this benchmark to the floor; `hotAllocations` is its allocations per
// iteration, which must be 0.
void ReportRatio(benchmark::State& state, const std::string& name, double secondsPerIteration,
                 double goal, double hotAllocations);

// Prints the floor and each ratio; false when a goal is missed.
bool PrintGoals();

}  // namespace Bench
