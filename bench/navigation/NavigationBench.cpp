/*
 * Measures navigation on one room layout: building the mesh from ready geometry, building it from
 * scene colliders, looking up a point far outside, and moving a group of agents. TypicalRoom
 * supplies the geometry to three of the benchmarks, and the surface benchmark repeats the same
 * boxes as colliders. Objects are set up before the allocation scope opens, so that the loops
 * cover the repeated work alone.
 */
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "bench/support/Content.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CollisionMatrix.h"

namespace {

using namespace Engine;

// A room of typical size, 20 x 30 m, with a few obstacles.
NavMeshGeometry TypicalRoom() {
    // The floor's upper face lies at y = 0, and each obstacle's centre is at half its height, so
    // that it stands on the floor. The last argument is true for the floor alone.
    NavMeshGeometry g;
    g.AddBox({0, -0.1f, 0}, Quat::Identity(), {20, 0.2f, 30}, true);
    g.AddBox({-5, 1, -7}, Quat::Identity(), {4, 2, 1}, false);
    g.AddBox({5, 1, -7}, Quat::Identity(), {4, 2, 1}, false);
    g.AddBox({0, 1, 0}, Quat::AngleAxis(45, Vec3::Up()), {2, 2, 2}, false);
    g.AddBox({-6, 0.5f, 7}, Quat::Identity(), {1.5f, 1, 1.5f}, false);
    g.AddBox({6, 0.5f, 7}, Quat::Identity(), {1.5f, 1, 1.5f}, false);
    g.AddBox({0, 1, 10}, Quat::Identity(), {8, 2, 0.5f}, false);
    return g;
}

void BM_NavMeshRebuildTypicalRoom(benchmark::State& state) {
    NavMeshGeometry room = TypicalRoom();
    NavMeshBuildSettings settings;
    // One mesh is built over and over, so the loop measures rebuilding an existing mesh and not
    // making a new one.
    NavMesh mesh;
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            bool built = mesh.Build(room, settings);
            benchmark::DoNotOptimize(built);
        }
    }
    state.counters["polygons"] = mesh.PolygonCount();
}
BENCHMARK(BM_NavMeshRebuildTypicalRoom)->Unit(benchmark::kMillisecond);

// The room manager's rebuild: collect the room's colliders, then build.
void BM_NavMeshSurfaceRebuild(benchmark::State& state) {
    Runtime runtime(std::make_unique<FixedStepPlatform>(1.0 / 60.0));
    Bench::GameCollisionMatrix();  // the game's layers
    // Adds one part as a box collider. The calls below use the sizes and places of TypicalRoom;
    // change both together, or the two build times stop being comparable.
    auto add = [&](Vec3 at, Quat rotation, Vec3 size, const char* layer) {
        SceneObject& o = runtime.CreateObject("Part");
        o.SetLayer(Layers::NameToLayer(layer));
        o.GetTransform().SetPositionAndRotation(at, rotation);
        o.AddComponent<BoxCollider>().SetSize(size);
    };
    add({0, -0.1f, 0}, Quat::Identity(), {20, 0.2f, 30}, "Default");
    add({-5, 1, -7}, Quat::Identity(), {4, 2, 1}, "Wall");
    add({5, 1, -7}, Quat::Identity(), {4, 2, 1}, "Wall");
    add({0, 1, 0}, Quat::AngleAxis(45, Vec3::Up()), {2, 2, 2}, "Wall");
    add({-6, 0.5f, 7}, Quat::Identity(), {1.5f, 1, 1.5f}, "Wall");
    add({6, 0.5f, 7}, Quat::Identity(), {1.5f, 1, 1.5f}, "Wall");
    add({0, 1, 10}, Quat::Identity(), {8, 2, 0.5f}, "Wall");
    auto& surface = runtime.CreateObject("Navigation").AddComponent<NavMeshSurface>();
    // Must name the layer given to the obstacles above; the floor stays on Default.
    surface.obstacleLayers = {"Wall"};
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            bool built = surface.BuildNavMesh();
            benchmark::DoNotOptimize(built);
        }
    }
}
BENCHMARK(BM_NavMeshSurfaceRebuild)->Unit(benchmark::kMillisecond);

void BM_NearestPointFarOffTheMesh(benchmark::State& state) {
    NavMesh mesh;
    mesh.Build(TypicalRoom(), NavMeshBuildSettings{});
    float sum = 0;
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            // The room reaches to x = 10 and z = 15, so this point is about 29 m beyond its
            // corner. The result is dereferenced unchecked, so the benchmark relies on a point
            // being found at that distance.
            sum += mesh.FindNearestPoint({25, 0, 40})->x;
        }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_NearestPointFarOffTheMesh);

// Twelve enemies walking to points across the room, one frame of their agents.
void BM_AgentsFrame(benchmark::State& state) {
    NavMesh mesh;
    mesh.Build(TypicalRoom(), NavMeshBuildSettings{});
    std::vector<std::unique_ptr<NavAgent>> agents;
    for (int i = 0; i < 12; ++i) {
        auto agent = std::make_unique<NavAgent>(mesh);
        // The agents start in a row along one end of the room, from x = -8 to x = 7.4.
        agent->Warp({-8.0f + 1.4f * i, 0, -13});
        agents.push_back(std::move(agent));
    }
    int frame = 0;
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            for (size_t i = 0; i < agents.size(); ++i) {
                NavAgent& a = *agents[i];
                // A new goal is given only when the agent has neither a path nor a request under
                // way; otherwise each frame would replace the goal before it could be reached.
                if (!a.HasPath() && !a.PathPending()) {
                    // Neighbours head for opposite ends, and the ends swap every 200 frames. At
                    // frame 0 agent 0 gets z = -13 and agent 1 gets z = 13; from frame 200 on it
                    // is the other way round.
                    float z = (frame / 200 + static_cast<int>(i)) % 2 ? 13.0f : -13.0f;
                    a.SetDestination({8.0f - 1.4f * static_cast<float>(i), 0, z});
                }
                a.Update(1.0f / 60.0f);
            }
            ++frame;
        }
    }
}
BENCHMARK(BM_AgentsFrame);

}  // namespace
