#include <benchmark/benchmark.h>

#include <any>
#include <memory>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "src/gameplay/combat/DamageCollisionManager.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/IUnitTeamController.h"

namespace {

using namespace Engine;
using Rollshot::Combat::TeamData;

// A unit with a side and plenty of hit points.
class BenchUnit : public Component,
                  public Rollshot::Combat::IUnitTeamController,
                  public Rollshot::Combat::IUnitHp {
public:
    Rollshot::Combat::TeamData team = Rollshot::Combat::TeamData::Enemy;
    float hp = 1e9f;

    Rollshot::Combat::TeamData TeamData() const override { return team; }
    Event<>& OnHpChanged() override { return _changed; }
    float Hp() const override { return hp; }
    float MaxHp() const override { return 1e9f; }
    bool CanGetHit() const override { return true; }
    void ApplyDamage(const std::any& parameters) override {
        hp -= Rollshot::Combat::DamageInfo::FromParameters(parameters).DamagePoints;
    }

private:
    Event<> _changed;
};

// A shot that keeps flying through whatever it hits.
class BenchShot : public Component,
                  public Rollshot::Combat::IUnitTeamController,
                  public Rollshot::Combat::IUnitAttack {
public:
    Rollshot::Combat::TeamData team = Rollshot::Combat::TeamData::Player;

    Rollshot::Combat::TeamData TeamData() const override { return team; }
    bool CanAttack() const override { return true; }
    void SetCanAttack(bool) override {}
    float AttackPower() const override { return 1; }
    void NotifyOpponentHit(SceneObject*) override {}
    Rollshot::Combat::CollisionMode CollisionMode() const override {
        return Rollshot::Combat::CollisionMode::Enter;
    }
};

// One damage pass over a room: the hero (a capsule that attacks, so that it is queried too), 30
// enemies and 600 projectiles of both sides, all moving every frame so that contacts keep
// beginning and ending and hits are applied in every pass.
void BM_DamageCollisionPass(benchmark::State& state) {
    Runtime runtime(std::make_unique<FixedStepPlatform>(1.0 / 60.0));
    for (const char* name : {"HitTarget", "Wall", "Projectile"}) {
        Layers::Register(name);
    }
    Physics::Instance().SetGravity(Vec3::Zero());
    auto& manager =
        runtime.CreateObject("Damage").AddComponent<Rollshot::Combat::DamageCollisionManager>();
    manager.SetLayerMasks(Layers::Mask({"HitTarget", "Wall"}));
    const int hitTarget = Layers::NameToLayer("HitTarget");
    const int projectile = Layers::NameToLayer("Projectile");

    SceneObject& hero = runtime.CreateObject("Hero");
    hero.AddComponent<BenchUnit>().team = TeamData::Player;
    hero.AddComponent<BenchShot>().team = TeamData::Player;
    SceneObject& heroHit = hero.CreateChild("HitCollider");
    heroHit.SetLayer(hitTarget);
    auto& capsule = heroHit.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.4f);
    capsule.SetHeight(1.8f);
    capsule.SetCenter({0, 0.9f, 0});
    manager.Register(capsule);

    for (int i = 0; i < 30; ++i) {
        SceneObject& enemy = runtime.CreateObject("Enemy");
        enemy.SetLayer(hitTarget);
        enemy.GetTransform().SetPosition(
            {static_cast<float>(i % 6) * 3 - 7.5f, 0.5f, static_cast<float>(i / 6) * 3 + 2});
        enemy.AddComponent<BenchUnit>();
        enemy.AddComponent<SphereCollider>().SetRadius(0.5f);
    }
    std::vector<Transform*> shots;
    for (int i = 0; i < 600; ++i) {
        SceneObject& shot = runtime.CreateObject("Shot");
        shot.SetLayer(projectile);
        shot.AddComponent<BenchShot>().team = i % 3 == 0 ? TeamData::Enemy : TeamData::Player;
        auto& sphere = shot.AddComponent<SphereCollider>();
        sphere.SetRadius(0.15f);
        sphere.SetTrigger(true);
        sphere.SetQueryOnly(true);
        manager.Register(sphere);
        shots.push_back(&shot.GetTransform());
    }
    // The shots sweep the room in 40 steps and start over, each from its own place in the sweep.
    int frame = 0;
    auto move = [&] {
        for (size_t i = 0; i < shots.size(); ++i) {
            float step = static_cast<float>((frame + static_cast<int>(i)) % 40) * 0.3f;
            shots[i]->SetPosition({static_cast<float>(i % 30) * 0.6f - 9 + step, 0.5f,
                                   static_cast<float>(i / 30) * 0.8f - 1});
        }
        ++frame;
    };
    // Warm: the records and the physics' scratch have reached their size.
    for (int i = 0; i < 80; ++i) {
        move();
        manager.Update();
    }
    long hits = 0;
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            move();
            manager.Update();
            hits += static_cast<long>(manager.CollisionInfos().size());
        }
    }
    state.counters["hits"] =
        benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DamageCollisionPass)->Unit(benchmark::kMicrosecond);

}  // namespace
