/*
 * Measures physics queries and simulation steps in a populated room. PlayingRoom builds the scene
 * through the engine's components and keeps pointers to the hero's hit capsule and the
 * projectiles, which the query benchmark moves and reads. The benchmarks then call Physics
 * directly and do not run the runtime's frame, so scripts and the rest of the engine stay out of
 * the timed loops.
 */
#include <benchmark/benchmark.h>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <array>
#include <vector>

namespace {

using namespace Engine;

// A room in play: floor and walls, a dozen enemies, the hero, forty projectiles and some coins.
struct PlayingRoom {
    PlayingRoom() : runtime(std::make_unique<FixedStepPlatform>(0.02)) {
        // Comes first because the layer numbers below are looked up by name.
        CollisionMatrix::RegisterBuiltInLayers();
        int wall = Layers::NameToLayer("Wall");
        int hit = Layers::NameToLayer("HitTarget");
        int shot = Layers::NameToLayer("Projectile");
        int coin = Layers::NameToLayer("PickUp");
        SceneObject& floor = runtime.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.1f, 0});
        floor.AddComponent<BoxCollider>().SetSize({20, 0.2f, 30});
        for (int i = 0; i < 8; ++i) {
            SceneObject& w = runtime.CreateObject("Wall");
            w.SetLayer(wall);
            // The blocks stand in two rows, at z = -6 and z = 6 in turn, from x = -8 to x = 8.1.
            w.GetTransform().SetPosition({-8.0f + 2.3f * i, 1, (i % 2 ? 6.0f : -6.0f)});
            w.AddComponent<BoxCollider>().SetSize({1.5f, 2, 1.5f});
        }
        for (int i = 0; i < 13; ++i) {
            SceneObject& unit = runtime.CreateObject(i == 0 ? "Hero" : "Enemy");
            unit.GetTransform().SetPosition({-9.0f + 1.5f * i, 1, (i % 3) * 4.0f - 4.0f});
            unit.AddComponent<CapsuleCollider>();
            unit.AddComponent<Rigidbody>().SetUpright(true);
            // Each unit has two capsules: a solid one with the rigidbody on the parent, and a
            // trigger on this child. The child's own layer lets queries for targets find the
            // trigger and not the body.
            SceneObject& hitBox = unit.CreateChild("Hit");
            hitBox.SetLayer(hit);
            auto& h = hitBox.AddComponent<CapsuleCollider>();
            h.SetTrigger(true);
            if (i == 0) {
                // Points at the hit trigger, not at the body's capsule.
                hero = &h;
            }
        }
        for (int i = 0; i < 40; ++i) {
            SceneObject& p = runtime.CreateObject("Projectile");
            p.SetLayer(shot);
            p.GetTransform().SetPosition({-9.0f + 0.45f * i, 1, (i % 5) * 2.0f - 5.0f});
            auto& s = p.AddComponent<SphereCollider>();
            s.SetRadius(0.15f);
            s.SetTrigger(true);
            s.SetQueryOnly(true);  // as the game's shots are
            projectiles.push_back(&s);
        }
        for (int i = 0; i < 10; ++i) {
            SceneObject& c = runtime.CreateObject("Coin");
            c.SetLayer(coin);
            c.GetTransform().SetPosition({-5.0f + i, 0.3f, 10});
            c.AddComponent<SphereCollider>().SetRadius(0.3f);
        }
        // Runs some frames so that the new objects have been through the engine's loop before a
        // benchmark queries them.
        runtime.RunFrames(5);
        // Leaves out coins, projectiles, the floor and the units' solid bodies, so a query with
        // this mask reports hit capsules and walls.
        targets = Layers::Mask({"HitTarget", "Wall"});
    }

    Runtime runtime;
    CapsuleCollider* hero = nullptr;
    std::vector<SphereCollider*> projectiles;
    LayerMask targets = 0;
};

// The damage pass's queries of one frame after every projectile moved: a sphere around each
// (the first query syncs the moved transforms), then a capsule around the hero that looks for
// projectiles (which brings the query-only shots up to date).
void BM_DamagePassQueries(benchmark::State& state) {
    PlayingRoom room;
    // Allocated once, outside the measured loop, and reused by every query.
    std::vector<Collider*> results(512);
    Physics& physics = Physics::Instance();
    int found = physics.OverlapSphere(Vec3::Zero(), 1.0f, results, room.targets);  // warm
    float step = 0.05f;
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            // The sign flips each time, so the shots go 0.05 m one way and then back. They move in
            // every iteration, yet the layout stays the same however long the benchmark runs.
            step = -step;
            for (SphereCollider* p : room.projectiles) {
                p->GetTransform().Translate({step, 0, 0});
            }
            for (SphereCollider* p : room.projectiles) {
                Vec3 at = p->GetTransform().Position();
                // The radius is half the diagonal of the shot's bounds: for a radius of 0.15 that
                // is 0.15 * sqrt(3), about 0.26.
                found += physics.OverlapSphere(at, p->Bounds().extents.Magnitude(), results,
                                               room.targets);
            }
            Vec3 h = room.hero->GetTransform().Position();
            found += physics.OverlapCapsule(h + Vec3{0, 1, 0}, h - Vec3{0, 1, 0}, 0.5f, results,
                                            Layers::Mask({"Projectile"}));
        }
    }
    benchmark::DoNotOptimize(found);
    // 41 queries per iteration: one for each of the 40 projectiles and one for the hero.
    state.SetItemsProcessed(state.iterations() * 41);
}
BENCHMARK(BM_DamagePassQueries);

void BM_LineOfSightRaycast(benchmark::State& state) {
    PlayingRoom room;
    Physics& physics = Physics::Instance();
    RaycastHit hit;
    // Bullet grows its ray stack on the first ray through a world that has bodies.
    int seen = physics.Raycast({-9, 1, -4}, {1, 0, 0.3f}, hit);
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            // The ray starts where the hero stands, at (-9, 1, -4), and has no length limit.
            // Unlike the warm-up ray it is restricted to the target layers.
            seen += physics.Raycast({-9, 1, -4}, {1, 0, 0.3f}, hit,
                                    std::numeric_limits<float>::infinity(), room.targets);
        }
    }
    // Using the sum of the results keeps the compiler from dropping the casts.
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_LineOfSightRaycast);

// One fixed step of the room: sync, simulation, transforms written back, trigger contacts.
void BM_PhysicsStep(benchmark::State& state) {
    PlayingRoom room;
    Physics& physics = Physics::Instance();
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            // The step equals the runtime's fixed step of 0.02 s. The state carries over, so each
            // iteration continues from where the previous one left the bodies.
            physics.Simulate(0.02f);
        }
    }
}
BENCHMARK(BM_PhysicsStep);

}  // namespace
