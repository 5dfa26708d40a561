/*
 * Keeps one time-to-floor ratio per benchmark name in a process-wide list while the benchmarks
 * run, then prints the list and judges it. PrintGoals reads what ReportRatio left behind, so it
 * has to come after the last benchmark.
 */
#include "bench/support/Goals.h"

#include <cstdio>
#include <vector>

namespace Bench {
namespace {

struct Ratio {
    std::string name;
    double seconds = 0;
    double floorSeconds = 0;
    double goal = 0;
    double allocations = 0;
};

std::vector<Ratio>& Ratios() {
    static std::vector<Ratio> ratios;
    return ratios;
}

}  // namespace

void ReportRatio(benchmark::State& state, const std::string& name, double seconds,
                 double floorSeconds, double goal, double hotAllocations) {
    // BestChunk::Seconds() is 0 until a chunk has ended, so a run too short to measure leaves no
    // entry. This also keeps a zero floor out of the divisions here and in PrintGoals.
    if (floorSeconds <= 0 || seconds <= 0) {
        return;
    }
    state.counters["ratio"] = seconds / floorSeconds;
    state.counters["floor_us"] = floorSeconds * 1e6;
    state.counters["goal"] = goal;
    // Google Benchmark runs a benchmark several times while it settles on an iteration count;
    // the last run is the one it reports.
    Ratio ratio{name, seconds, floorSeconds, goal, hotAllocations};
    for (Ratio& r : Ratios()) {
        if (r.name == name) {
            r = ratio;
            return;
        }
    }
    Ratios().push_back(ratio);
}

bool PrintGoals() {
    if (Ratios().empty()) {
        return true;
    }
    bool met = true;
    std::printf("\nBest chunk per frame, each beside the floor measured in the same benchmark:\n");
    for (const Ratio& r : Ratios()) {
        double ratio = r.seconds / r.floorSeconds;
        // Equal to the goal still passes: 20 us over a 10 us floor is 2.00x and meets a goal of 2.
        // An average of even 0.01 allocations does not.
        bool ok = ratio <= r.goal && r.allocations == 0;
        met = met && ok;
        std::printf(
            "%-24s %7.1f us, floor %5.1f us: %5.2fx (goal <= %.1fx), %g allocs per frame"
            "  %s\n",
            r.name.c_str(), r.seconds * 1e6, r.floorSeconds * 1e6, ratio, r.goal, r.allocations,
            ok ? "ok" : "MISSED");
    }
    return met;
}

}  // namespace Bench
