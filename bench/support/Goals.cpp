#include "bench/support/Goals.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace Bench {
namespace {

struct Floor {
    std::string name;
    double seconds = 0;
};

struct Ratio {
    std::string name;
    double ratio = 0;
    double goal = 0;
    double allocations = 0;
};

std::optional<Floor>& TheFloor() {
    static std::optional<Floor> floor;
    return floor;
}

std::vector<Ratio>& Ratios() {
    static std::vector<Ratio> ratios;
    return ratios;
}

}  // namespace

void RecordFloor(const std::string& name, double secondsPerIteration) {
    TheFloor() = Floor{name, secondsPerIteration};
}

void ReportRatio(benchmark::State& state, const std::string& name, double secondsPerIteration,
                 double goal, double hotAllocations) {
    const auto& floor = TheFloor();
    if (!floor || floor->seconds <= 0) {
        return;
    }
    double ratio = secondsPerIteration / floor->seconds;
    state.counters["ratio"] = ratio;
    state.counters["goal"] = goal;
    // Google Benchmark runs a benchmark several times while it settles on an iteration count;
    // the last run is the one it reports.
    auto& ratios = Ratios();
    for (Ratio& r : ratios) {
        if (r.name == name) {
            r = Ratio{name, ratio, goal, hotAllocations};
            return;
        }
    }
    ratios.push_back(Ratio{name, ratio, goal, hotAllocations});
}

bool PrintGoals() {
    const auto& floor = TheFloor();
    if (!floor) {
        return true;
    }
    bool met = true;
    std::printf("\n%s: %.1f us per frame (the floor)\n", floor->name.c_str(), floor->seconds * 1e6);
    for (const Ratio& r : Ratios()) {
        bool ok = r.ratio <= r.goal && r.allocations == 0;
        met = met && ok;
        std::printf("%-40s %5.2fx the floor (goal <= %.1fx), %g allocs per frame  %s\n",
                    r.name.c_str(), r.ratio, r.goal, r.allocations, ok ? "ok" : "MISSED");
    }
    return met;
}

}  // namespace Bench
