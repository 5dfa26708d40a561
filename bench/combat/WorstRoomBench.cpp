/*
 * Plays one scripted room at three depths and relates the cost of the two game versions to that of
 * a bare collision world. Each room type advances itself by one step in Frame(), which also ramps
 * up the shots during its first WarmFrames calls, so a room has to be run that long before it is
 * timed. Launches come from NextLaunch, keyed by a slot and that slot's own launch count, which
 * keeps the rooms comparable. MeasureAgainstFloor accepts any room with a Frame() method and runs
 * a private FloorRoom beside it. Hit and launch totals grow from construction, so the benchmarks
 * subtract what the warm-up added.
 */
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <any>
#include <array>
#include <memory>
#include <vector>

#include "bench/combat/SandboxRun.h"
#include "bench/combat/WorstRoom.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/Goals.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Startup.h"
#include "src/gameplay/combat/DamageCollisionManager.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/IUnitTeamController.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"

// The worst room three ways, in one run: on bare Bullet (the floor), through the game's damage
// pass, and as the whole game frame. The last two report their time as a ratio to the floor.
namespace {

using namespace Bench::WorstRoom;

// Goals are ratios, not times: 1.5 stands for a best chunk one and a half times as long as the
// floor's. That makes them depend far less on the speed of the machine than a limit in
// microseconds would.
constexpr double DamagePassGoal = 1.5;
constexpr double GameFrameGoal = 4.0;

// ---- the floor: the same room on bare Bullet ---------------------------------------------------

constexpr int FloorGroup = 1 << 0;
// Every group is a bit of its own, so a mask is an OR of groups. Bullet considers a pair when each
// side's group is in the other side's mask.
constexpr int WallGroup = 1 << 1;
constexpr int UnitGroup = 1 << 2;
constexpr int ShotGroup = 1 << 3;
// Plays two parts: it is the user index of the floor and walls, and it marks a shot slot that has
// not been launched. It must differ from both teams and from the probe's -2.
constexpr int NoTeam = -1;
constexpr int PlayerTeam = 0;
constexpr int EnemyTeam = 1;

btVector3 Bt(Engine::Vec3 v) {
    return {v.x, v.y, v.z};
}

// Whether the probe overlaps an opponent: anything on the masked groups whose team differs.
struct FloorContact : btCollisionWorld::ContactResultCallback {
    // The side of whoever asks; it has to be set before contactTest. Left at NoTeam it would equal
    // the walls' index, and walls would no longer count as hits.
    int team = NoTeam;
    bool hit = false;

    // Bullet calls this for each contact point of a candidate pair, so one query may arrive here
    // several times. The result is gathered in `hit`, which is set but never cleared, so a
    // callback object serves a single query.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet's distance is negative for penetration and positive for a gap. Points may be
        // reported for shapes that are merely near, so a gap above 0.0001 m is dropped while
        // touching still counts.
        if (point.getDistance() > 1e-4f) {
            return 0;
        }
        const btCollisionObject* other = b->getCollisionObject();
        // The probe can arrive as either side of the pair. Side b is tried first and exchanged for
        // side a when it turns out to be the probe.
        if (other->getUserIndex() == -2) {  // the probe itself
            other = a->getCollisionObject();
        }
        // An enemy shot (1) passes through enemy capsules (1) and stops at the hero (0) or a wall
        // (-1). The rule also lets a shot leave at all, since it is launched from the centre of a
        // capsule of its own side.
        if (other->getUserIndex() != team) {
            hit = true;
        }
        return 0;
    }
};

// Holds a plain collision world with no dynamics: the shots are numbers moved by hand in `shots`,
// and Bullet only answers overlap queries. Members are constructed in the order written, so the
// dispatcher, broadphase and configuration must stand above the world that takes their addresses.
struct FloorRoom {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    btBoxShape floorShape{btVector3(FloorSize * 0.5f, 0.5f, FloorSize * 0.5f)};
    btBoxShape wallShape{Bt(WallSize * 0.5f)};
    // Bullet's capsule height leaves out the two caps: 2 - 2 * 0.5 gives a cylinder of 1 m, and
    // the whole capsule is 2 m tall.
    btCapsuleShape unitShape{UnitRadius, UnitHeight - 2 * UnitRadius};
    // The same query the game's pass makes for a sphere: a sphere of half its bounds' diagonal.
    btSphereShape shotShape{Engine::Vec3{ShotRadius, ShotRadius, ShotRadius}.Magnitude()};
    // The world keeps raw pointers to these objects. Holding them through unique_ptr keeps their
    // addresses fixed while the vector grows.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    btCollisionObject* hero = nullptr;
    // One object stands in for all shots in turn. It is never added to the world, so shots cannot
    // find each other and moving it needs no broadphase update.
    btCollisionObject probe;

    struct Shot {
        Engine::Vec3 position;
        Engine::Vec3 velocity;
        float age = 0;
        int team = NoTeam;  // NoTeam: not launched yet
        // Counts this slot's launches and is the `count` given to NextLaunch. Slot 0 thus gets n =
        // 0, 13, 26, 39, which picks enemies 0, 13, 26 and 9.
        std::uint32_t launches = 0;
    };
    std::array<Shot, ProjectileCount> shots;
    int frame = 0;
    long hits = 0;

    // The shape is shared, not copied, so it must live as long as the object does. `team` goes
    // into the user index, where FloorContact reads it back.
    btCollisionObject& Add(btCollisionShape& shape, Engine::Vec3 at, btQuaternion turn, int group,
                           int team) {
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(&shape);
        object->setWorldTransform(btTransform(turn, Bt(at)));
        object->setUserIndex(team);
        // This mask lets shots and units query the object. The floor has it too, but the queries
        // in Frame() leave FloorGroup out of their own masks, so the floor is in the world without
        // ever being reported.
        world.addCollisionObject(object.get(), group, ShotGroup | UnitGroup);
        objects.push_back(std::move(object));
        return *objects.back();
    }

    FloorRoom() {
        // The floor box is 1 m thick, so a centre at -0.5 puts its upper face at y = 0, where the
        // units' feet are.
        Add(floorShape, {0, -0.5f, 0}, btQuaternion::getIdentity(), FloorGroup, NoTeam);
        for (int i = 0; i < 4; ++i) {
            btQuaternion turn = WallTurned(i) ? btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI)
                                              : btQuaternion::getIdentity();
            Add(wallShape, WallCentre(i), turn, WallGroup, NoTeam);
        }
        Engine::Vec3 up{0, UnitCentreHeight, 0};
        hero = &Add(unitShape, HeroPosition() + up, btQuaternion::getIdentity(), UnitGroup,
                    PlayerTeam);
        for (int i = 0; i < EnemyCount; ++i) {
            Add(unitShape, EnemyPosition(i) + up, btQuaternion::getIdentity(), UnitGroup,
                EnemyTeam);
        }
        probe.setCollisionShape(&shotShape);
        probe.setUserIndex(-2);
        // Nothing in the world moves after this point, so the bounds are brought up to date once
        // here and not in Frame().
        world.updateAabbs();
    }

    // Overwrites the slot in place, both for a first launch and for a relaunch, so the number of
    // shots stays at 600 once the ramp is over. The launch count is read first and then advanced,
    // which gives the next relaunch a different shot.
    void Launch(int slot) {
        Shot& shot = shots[static_cast<size_t>(slot)];
        // The type needs its full name here because the member function Launch hides it.
        Bench::WorstRoom::Launch launch = NextLaunch(slot, shot.launches++);
        shot.position = launch.origin;
        shot.velocity = launch.direction * launch.speed;
        shot.age = 0;
        shot.team = launch.enemySide ? EnemyTeam : PlayerTeam;
    }

    // Moves every launched shot first and queries afterwards. A shot that expires is put back at
    // its origin without a step but is still queried there in the same frame; one that hits is
    // relaunched after its query and first moves in the next frame.
    void Frame() {
        // Frame 0 launches slots 0 to 9 and frame 59 slots 590 to 599, so each slot starts exactly
        // once here. Slots below 300 are the enemies', so the first 30 frames launch enemy shots
        // alone.
        if (frame < WarmFrames) {
            for (int i = 0; i < LaunchesPerWarmFrame; ++i) {
                Launch(frame * LaunchesPerWarmFrame + i);
            }
        }
        ++frame;
        for (Shot& shot : shots) {
            if (shot.team == NoTeam) {
                continue;
            }
            shot.age += FrameTime;
            // With damping an enemy shot covers about 20.7 m in its 3 s. From the enemy at (10, 0)
            // the far wall is 25 m away, so a miss can end by age and not at a wall.
            if (shot.age > Lifetime) {
                // The range loop carries no index, so the slot is recovered from the element's
                // offset in the contiguous array.
                Launch(static_cast<int>(&shot - shots.data()));
                continue;
            }
            shot.position += shot.velocity * FrameTime;
            // Damping follows the move, so a step is flown at the speed the shot had before it.
            // The factor per frame is 1 - 0.1 / 60, which takes 12 m/s to 11.98.
            shot.velocity -= shot.velocity * VelocityDamping * FrameTime;
        }
        for (size_t i = 0; i < shots.size(); ++i) {
            Shot& shot = shots[i];
            if (shot.team == NoTeam) {
                continue;
            }
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(shot.position)));
            // A fresh callback for each shot, since a `hit` left over from the previous one would
            // relaunch this shot as well.
            FloorContact contact;
            contact.m_collisionFilterGroup = ShotGroup;
            contact.m_collisionFilterMask = WallGroup | UnitGroup;
            contact.team = shot.team;
            world.contactTest(&probe, contact);
            if (contact.hit) {
                ++hits;
                Launch(static_cast<int>(i));
            }
        }
        // The hero's own capsule is queried too, as the game's pass does for it.
        FloorContact heroContact;
        heroContact.m_collisionFilterGroup = UnitGroup;
        heroContact.m_collisionFilterMask = WallGroup | UnitGroup;
        heroContact.team = PlayerTeam;
        // The hero is itself in the world, unlike the probe; contactTest leaves out the pair of an
        // object with itself.
        world.contactTest(hero, heroContact);
    }
};

void BM_WorstRoomFloor(benchmark::State& state) {
    FloorRoom room;
    for (int i = 0; i < WarmFrames; ++i) {
        room.Frame();
    }
    // Taken after the warm-up, so that the counter below covers the timed frames alone.
    long hitsBefore = room.hits;
    {
        Bench::AllocationScope allocations(state);
        for (auto _ : state) {
            room.Frame();
        }
    }
    // kAvgIterations divides the total by the iterations, so 500 hits in 100 frames are shown as 5
    // per frame.
    state.counters["hits"] = benchmark::Counter(static_cast<double>(room.hits - hitsBefore),
                                                benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorstRoomFloor)->Unit(benchmark::kMicrosecond);

// Runs `room` one frame per iteration, and after every chunk of frames a chunk of the floor's,
// outside the timed part, so that both see the machine as it is at that moment. Reports the
// ratio of their best chunks.
template <typename Room>
void MeasureAgainstFloor(benchmark::State& state, Room& room, const char* name, double goal) {
    // The reference gets its own ramp, so that its first measured frame already has all 600 shots.
    // `room` is not warmed here; the caller has to do that before the call.
    FloorRoom floor;
    for (int i = 0; i < WarmFrames; ++i) {
        floor.Frame();
    }
    // Both sides are built alike, so that the two best times describe runs of the same length.
    Bench::BestChunk measured(16);
    Bench::BestChunk reference(16);
    double allocs = 0;
    {
        Bench::AllocationScope allocations(state);
        std::uint64_t before = Bench::AllocationCount();
        for (auto _ : state) {
            measured.Begin();
            room.Frame();
            if (measured.End()) {
                // Pausing keeps the floor's frames out of the time the benchmark library reports.
                // The ratio does not rely on it, since Begin and End bracket just their own room's
                // frame.
                state.PauseTiming();
                for (int i = 0; i < reference.Chunk(); ++i) {
                    reference.Begin();
                    floor.Frame();
                    reference.End();
                }
                state.ResumeTiming();
            }
        }
        // The lower limit of 1 keeps the divisor from being zero when no iteration has run.
        allocs = static_cast<double>(Bench::AllocationCount() - before) /
                 static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }
    Bench::ReportRatio(state, name, measured.Seconds(), reference.Seconds(), goal, allocs);
}

// ---- the damage pass through the game's components ---------------------------------------------

// A unit of the room: a side, hit points that never run out, and an attack, so that the hero's
// capsule is queried every pass as any attacker's would be.
class RoomUnit : public Engine::Component,
                 public Rollshot::Combat::IUnitTeamController,
                 public Rollshot::Combat::IUnitHp,
                 public Rollshot::Combat::IUnitAttack {
public:
    Rollshot::Combat::TeamData team = Rollshot::Combat::TeamData::Enemy;
    // Neighbouring floats near 1e9 are 64 apart, so taking off 1 point rounds back to exactly 1e9.
    // Repeated small hits therefore never wear a unit down.
    float hp = 1e9f;
    // Stays false for enemies; the PassRoom constructor turns it on for the hero alone.
    bool canAttack = false;

    Rollshot::Combat::TeamData TeamData() const override { return team; }
    Engine::Event<>& OnHpChanged() override { return _changed; }
    float Hp() const override { return hp; }
    float MaxHp() const override { return 1e9f; }
    bool CanGetHit() const override { return true; }
    // Hit points change before the event is raised, so a listener that calls Hp() reads the new
    // value.
    void ApplyDamage(const std::any& parameters) override {
        hp -= Rollshot::Combat::DamageInfo::FromParameters(parameters).DamagePoints;
        _changed.Raise();
    }
    bool CanAttack() const override { return canAttack; }
    void SetCanAttack(bool value) override { canAttack = value; }
    float AttackPower() const override { return 1; }
    void NotifyOpponentHit(Engine::SceneObject*) override {}
    Rollshot::Combat::CollisionMode CollisionMode() const override {
        return Rollshot::Combat::CollisionMode::Enter;
    }

private:
    Engine::Event<> _changed;
};

// Has to run before any NameToLayer or Mask call that uses these names, so both game rooms call it
// near the top of their constructors.
void RegisterRoomLayers() {
    // The room's own layers, as a scene's content would name them.
    for (const char* name : {"HitTarget", "Wall", "Projectile"}) {
        Engine::Layers::Register(name);
    }
}

// Drives the damage pass by hand: the runtime holds the objects, but its Frame() is never called,
// so this type's own Frame() sets the clock and steps the shots. `content` is declared before
// `runtime` and is therefore destroyed after it.
struct PassRoom {
    Bench::ContentCopy content;
    Engine::Runtime runtime{std::make_unique<Engine::FixedStepPlatform>(FrameTime)};
    Rollshot::Combat::DamageCollisionManager* manager = nullptr;
    // Indexed by slot, with the 300 enemy shots first, to match what NextLaunch expects. The
    // pointers do not own the shots; those belong to objects made by the runtime.
    std::vector<Rollshot::Combat::ProjectileController*> shots;
    std::vector<std::uint32_t> launches;
    int frame = 0;
    long hits = 0;

    // `at` is the position of the feet. The capsule's centre is shifted up by 1 m, which gives the
    // same placement as in FloorRoom, where the centre itself is passed.
    Engine::SceneObject& Unit(const char* name, Engine::Vec3 at, Rollshot::Combat::TeamData team) {
        Engine::SceneObject& unit = runtime.CreateObject(name);
        unit.SetLayer(Engine::Layers::NameToLayer("HitTarget"));
        unit.GetTransform().SetPosition(at);
        unit.AddComponent<RoomUnit>().team = team;
        auto& capsule = unit.AddComponent<Engine::CapsuleCollider>();
        capsule.SetRadius(UnitRadius);
        capsule.SetHeight(UnitHeight);
        capsule.SetCenter({0, UnitCentreHeight, 0});
        capsule.SetTrigger(true);
        return unit;
    }

    PassRoom() {
        RegisterRoomLayers();
        Engine::RegisterPhysicsComponents();
        Bench::RegisterGameTypes();
        Engine::AssetDatabase& assets = Engine::AssetDatabase::Install(runtime, content.Path());
        Engine::Physics::Instance().SetGravity(Engine::Vec3::Zero());
        manager = &runtime.CreateObject("DamageCollision")
                       .AddComponent<Rollshot::Combat::DamageCollisionManager>();
        // The same choice as FloorRoom's query mask: units and walls are targets, projectiles and
        // the floor are not.
        manager->SetLayerMasks(Engine::Layers::Mask({"HitTarget", "Wall"}));

        Engine::SceneObject& floor = runtime.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<Engine::BoxCollider>().SetSize({FloorSize, 1, FloorSize});
        for (int i = 0; i < 4; ++i) {
            Engine::SceneObject& wall = runtime.CreateObject("Wall");
            wall.SetLayer(Engine::Layers::NameToLayer("Wall"));
            wall.GetTransform().SetPosition(WallCentre(i));
            if (WallTurned(i)) {
                // Euler takes degrees; this is the same quarter turn that FloorRoom makes with
                // SIMD_HALF_PI.
                wall.GetTransform().SetRotation(Engine::Quat::Euler(0, 90, 0));
            }
            wall.AddComponent<Engine::BoxCollider>().SetSize(WallSize);
        }
        Engine::SceneObject& hero =
            Unit("Hero", HeroPosition(), Rollshot::Combat::TeamData::Player);
        hero.GetComponent<RoomUnit>()->canAttack = true;
        // Among the units the hero alone is registered with the manager. Enemies get no Register
        // call and take part as targets through their layer.
        manager->Register(*hero.GetComponent<Engine::CapsuleCollider>());
        for (int i = 0; i < EnemyCount; ++i) {
            Unit("Enemy", EnemyPosition(i), Rollshot::Combat::TeamData::Enemy);
        }

        const Engine::SceneObject& enemyShot =
            assets.LoadTemplate("templates/room/bare_enemy_shot");
        const Engine::SceneObject& heroShot = assets.LoadTemplate("templates/room/bare_hero_shot");
        // All shots are created up front and left inactive, so launching one later switches on an
        // existing object and instantiates nothing.
        for (int i = 0; i < ProjectileCount; ++i) {
            Engine::SceneObject& shot =
                runtime.Instantiate(i < EnemyShotCount ? enemyShot : heroShot);
            shot.SetActive(false);
            shots.push_back(shot.GetComponent<Rollshot::Combat::ProjectileController>());
        }
        launches.assign(ProjectileCount, 0);
    }

    // Hands the slot's next launch to its controller. launch.speed is not copied into `info`, so
    // changing EnemyShotSpeed or HeroShotSpeed alters FloorRoom's shots but does not reach these
    // through this method.
    void Launch(int slot) {
        Rollshot::Combat::ProjectileController& shot = *shots[static_cast<size_t>(slot)];
        Bench::WorstRoom::Launch launch = NextLaunch(slot, launches[static_cast<size_t>(slot)]++);
        Rollshot::Combat::ProjectileInfo info;
        info.Origin = launch.origin;
        info.Direction = launch.direction;
        info.AttackPower = 1;
        info.TeamData = launch.enemySide ? Rollshot::Combat::TeamData::Enemy
                                         : Rollshot::Combat::TeamData::Player;
        // Before its first launch a shot is inactive; it is then switched on and its collider
        // registered. A relaunch finds the object active and skips both, so the collider is not
        // registered a second time.
        if (!shot.GetSceneObject().ActiveSelf()) {
            shot.GetSceneObject().SetActive(true);
            manager->Register(*shot.HitCollider());
        }
        shot.GetTransform().SetPosition(info.Origin);
        shot.Initialize(info);
    }

    // One frame of the pass: game time moves on, every shot takes its step, the pass runs, and
    // every shot that stopped (a hit, or its lifetime) is launched again.
    void Frame() {
        if (frame < WarmFrames) {
            for (int i = 0; i < LaunchesPerWarmFrame; ++i) {
                Launch(frame * LaunchesPerWarmFrame + i);
            }
        }
        ++frame;
        // Nothing else advances the clock here, so both fields must be set before the shots take
        // their step.
        Engine::TimeState& time = runtime.TimeData();
        time.deltaTime = FrameTime;
        time.gameTime += FrameTime;
        for (Rollshot::Combat::ProjectileController* shot : shots) {
            shot->ManagedFixedUpdate();
        }
        // The pass has to follow the steps, so that it tests the new positions, and precede the
        // relaunches, so that a shot that hit is counted before it is sent back to its origin.
        manager->Update();
        hits += static_cast<long>(manager->CollisionInfos().size());
        for (size_t i = 0; i < shots.size(); ++i) {
            // An inactive controller alone is not enough: slots still waiting for the ramp are
            // inactive too, and without the second test they could be launched ahead of their
            // turn.
            if (!shots[i]->IsActive() && shots[i]->GetSceneObject().ActiveSelf()) {
                Launch(static_cast<int>(i));
            }
        }
    }
};

void BM_WorstRoomDamagePass(benchmark::State& state) {
    PassRoom room;
    for (int i = 0; i < WarmFrames; ++i) {
        room.Frame();
    }
    long hitsBefore = room.hits;
    MeasureAgainstFloor(state, room, "BM_WorstRoomDamagePass", DamagePassGoal);
    state.counters["hits"] = benchmark::Counter(static_cast<double>(room.hits - hitsBefore),
                                                benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorstRoomDamagePass)->Unit(benchmark::kMicrosecond);

// ---- the whole game frame ----------------------------------------------------------------------

// The room as the game runs it: the hero with its weapon, detection and aim, 30 armed enemies
// that face it and shoot, the camera following, the damage pass, and the projectile manager
// flying 600 shots from the room's templates. What the weapons do not keep in the air, the room's
// launcher tops up to 300 a side.
class GameRoom {
public:
    // Startup is installed and the scene loaded before the injector is asked for the projectile
    // manager. The two templates are kept as controllers because TopUp passes them on as the
    // prefab of each launch.
    GameRoom() : _runtime(std::make_unique<Engine::FixedStepPlatform>(FrameTime)) {
        Engine::Log::SetConsoleLevel(Engine::LogLevel::Error);
        RegisterRoomLayers();
        Bench::RegisterGameTypes();
        Rollshot::Composition::Startup::Install(_runtime);
        Engine::AssetDatabase& assets = Engine::AssetDatabase::Install(_runtime, _content.Path());
        _runtime.LoadSceneNow("WorstRoom");
        _projectiles = Rollshot::Composition::InjectionContainer::Instance()
                           .Injector()
                           .Get<Rollshot::Combat::ProjectileManager>();
        _enemyShot = assets.LoadTemplate("templates/room/enemy_shot")
                         .GetComponent<Rollshot::Combat::ProjectileController>();
        _heroShot = assets.LoadTemplate("templates/room/hero_shot")
                        .GetComponent<Rollshot::Combat::ProjectileController>();
        _launches.assign(ProjectileCount, 0);
    }

    // Topping up comes first, so that new shots are part of the frame that follows. The counter
    // moves last, which makes frames 0 to 59 the ramp.
    void Frame() {
        TopUp();
        _runtime.Frame();
        ++_frame;
    }

    // The size of the manager's list, which can include shots that have stopped; TopUp filters
    // those out with IsActive when it counts.
    size_t InFlight() const { return _projectiles->ActiveProjectiles().size(); }
    // Counts the shots TopUp created, not those fired by the units' weapons.
    long Launched() const { return _launched; }

private:
    // Counts the live shots of each side and creates what is missing from 300, as far as this
    // frame's budget goes. If the weapons alone keep a side at 300, nothing is added to it.
    void TopUp() {
        int enemySide = 0;
        int heroSide = 0;
        for (const Rollshot::Combat::ProjectileController* p : _projectiles->ActiveProjectiles()) {
            if (p->IsActive()) {
                (p->TeamData() == Rollshot::Combat::TeamData::Enemy ? enemySide : heroSide)++;
            }
        }
        // During the warm-up the shots go up a few a frame, so that their ages spread out.
        int budget = _frame < WarmFrames ? LaunchesPerWarmFrame : ProjectileCount;
        // After the ramp the budget of 600 covers refilling both sides from nothing, so then the
        // loop ends when both are full.
        while (budget > 0 && (enemySide < EnemyShotCount || heroSide < EnemyShotCount)) {
            // The side with fewer shots goes next, and the enemies win a tie: 120 against 118
            // launches for the hero, 118 against 118 for an enemy. When this is false the hero's
            // side is sure to be below 300.
            bool enemy =
                enemySide < EnemyShotCount && (enemySide <= heroSide || heroSide >= EnemyShotCount);
            // Here a slot is just a place in the launch sequence, not tied to one projectile. Each
            // side walks its 300 slots in a circle, and the hero's are offset by 300 because
            // NextLaunch picks the side from the slot number.
            int slot = enemy ? _nextEnemySlot : EnemyShotCount + _nextHeroSlot;
            if (enemy) {
                _nextEnemySlot = (_nextEnemySlot + 1) % EnemyShotCount;
                ++enemySide;
            } else {
                _nextHeroSlot = (_nextHeroSlot + 1) % EnemyShotCount;
                ++heroSide;
            }
            Bench::WorstRoom::Launch launch =
                NextLaunch(slot, _launches[static_cast<size_t>(slot)]++);
            Rollshot::Combat::ProjectileInfo info;
            info.Prefab = launch.enemySide ? _enemyShot : _heroShot;
            info.Origin = launch.origin;
            info.Direction = launch.direction;
            info.AttackPower = 1;
            info.TeamData = launch.enemySide ? Rollshot::Combat::TeamData::Enemy
                                             : Rollshot::Combat::TeamData::Player;
            _projectiles->Create(info);
            ++_launched;
            --budget;
        }
    }

    Bench::ContentCopy _content;
    Engine::Runtime _runtime;
    Rollshot::Combat::ProjectileManager* _projectiles = nullptr;
    Rollshot::Combat::ProjectileController* _enemyShot = nullptr;
    Rollshot::Combat::ProjectileController* _heroShot = nullptr;
    std::vector<std::uint32_t> _launches;
    int _nextEnemySlot = 0;
    int _nextHeroSlot = 0;
    int _frame = 0;
    long _launched = 0;
};

// Unlike the other two benchmarks this one runs 600 frames beforehand, 10 s of game time, of which
// the first 60 are the ramp.
void BM_WorstRoomGameFrame(benchmark::State& state) {
    GameRoom room;
    // The warm-up of the room, then long enough for every pool to reach its size.
    for (int i = 0; i < WarmFrames * 10; ++i) {
        room.Frame();
    }
    long launchedBefore = room.Launched();
    MeasureAgainstFloor(state, room, "BM_WorstRoomGameFrame", GameFrameGoal);
    // A snapshot after the last frame, whereas `launched` below is an average per frame.
    state.counters["projectiles"] = static_cast<double>(room.InFlight());
    state.counters["launched"] = benchmark::Counter(
        static_cast<double>(room.Launched() - launchedBefore), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WorstRoomGameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
