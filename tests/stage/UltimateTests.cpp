#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/composition/InjectionContainer.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/ShockwaveUltimateController.h"
#include "src/gameplay/combat/ShockwaveVfxController.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/flow/UltimateManager.h"
#include "src/input/SingleJoystick.h"
#include "src/ui/HeroStatusScreen.h"
#include "src/ui/MessageItemController.h"
#include "src/ui/PauseScreen.h"
#include "src/ui/PraiseMessageScreen.h"
#include "src/ui/RoomTestScreens.h"
#include "src/ui/StageCompleteScreen.h"
#include "src/ui/UIFrame.h"
#include "tests/stage/StageWorld.h"

namespace {

using namespace StageTest;
using Engine::Time;
using Engine::Vec3;
using Json = nlohmann::json;
using Rollshot::Combat::ProjectileController;
using Rollshot::Combat::ShockwaveUltimateController;
using Rollshot::Combat::ShockwaveVfxController;
using Rollshot::Stage::EnemyController;
using Rollshot::UI::HeroStatusScreen;
using Rollshot::UI::PraiseMessageScreen;

// A shot that hardly moves and never runs out, so that only the wave stops it.
const char* kSlowShot = R"({"name": "SlowShot", "layer": "Projectile", "components": [
    {"type": "ProjectileController", "speed": 0.01, "lifetime": 0,
     "ImpactVfx": "@templates/vfx/hit"}]})";

// A wave drawn a quarter smaller than the ring, with its ring of particles.
const char* kWave = R"({"name": "Wave", "components": [
    {"type": "ParticleSystem", "looping": false, "playOnAwake": false, "rateOverTime": 0,
     "bursts": [{"time": 0, "count": 1}], "shape": "Point"},
    {"type": "ShockwaveVfxController", "particles": ["#", "#Ring"], "waveSystem": "#",
     "particleScale": 0.75, "ringSystem": "#Ring"}],
    "children": [{"name": "Ring", "components": [
      {"type": "ParticleSystem", "looping": false, "playOnAwake": false, "rateOverTime": 0,
       "bursts": [{"time": 0, "count": 8}], "shape": "Circle", "shapeRadius": 0.01}]}]})";

// The room test scene with its ultimate manager and the ranger, whose shockwave is retuned to
// round numbers: 10 units a second for 1 s, one attack power per strike. At 64 frames a second
// the ring reaches r units in frame ceil(6.4 × r). The sequence: 3 time-scale units a real second
// down to 0.1, then half a real second there.
struct UltimateWorld {
    // With the authored effect unless `testWave`.
    void Start(bool armed = false, bool testWave = true) {
        std::filesystem::path file = world.dir.Path() / "assets/templates/heroes/ranger.json";
        Json hero = Json::parse(std::ifstream(file));
        bool found = false;
        for (Json& child : hero["children"]) {
            if (child.value("name", "") == "Ultimate") {
                Json& wave = child["components"][0];
                wave["speed"] = 10;
                wave["duration"] = 1;
                wave["damageMultiplier"] = 1;
                if (testWave) {
                    wave["vfxPrefab"] = "@tests/wave";
                }
                found = true;
            }
        }
        ASSERT_TRUE(found) << "the ranger has no Ultimate";
        world.Write("templates/heroes/ranger", hero.dump());
        world.Write("tests/slow_shot", kSlowShot);
        world.Write("tests/wave", kWave);

        StageSettings settings;
        settings.lootItems = Json::parse(R"([{"weight": 1, "lootData": {"lootType": null}}])");
        settings.ultimate = {
            {"delayBeforeUltimate", 0.5}, {"timeSlowDownSpeed", 3}, {"minTimeScale", 0.1}};
        world.Start(settings, armed);

        Engine::SceneObject& floor = world.runtime.CreateObject("Floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<Engine::BoxCollider>().SetSize({40, 1, 40});
        world.hero->SpawnAt({0, 0, 0});
        world.Frames(2);  // the screens find the hero

        manager = world.runtime.ActiveScene()
                      .FindRoot("Ultimate")
                      ->GetComponent<Rollshot::Stage::UltimateManager>();
        auto& injector = Rollshot::Composition::InjectionContainer::Instance().Injector();
        frame = injector.Get<Rollshot::UI::UIFrame>();
        projectiles = injector.Get<Rollshot::Combat::ProjectileManager>();
        shockwave = dynamic_cast<ShockwaveUltimateController*>(world.hero->UltimateController());
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(shockwave, nullptr);
        ASSERT_EQ(manager->UltimateController(), shockwave);
    }

    EnemyController& Spawn(Vec3 at, float hp) {
        Rollshot::Stage::EnemyCreateInfo info;
        info.EnemyData =
            &Engine::AssetDatabase::Instance().Load<Rollshot::Stage::EnemyData>("tests/still");
        info.Origin = at;
        info.Target = &world.hero->GetSceneObject();
        info.Hp = hp;
        return world.enemies->Create(info);
    }

    ProjectileController& Shoot(Vec3 at, Rollshot::Combat::TeamData team) {
        Rollshot::Combat::ProjectileInfo info;
        info.Prefab = Engine::AssetDatabase::Instance()
                          .LoadTemplate("tests/slow_shot")
                          .GetComponent<ProjectileController>();
        info.Origin = at;
        info.Direction = {1, 0, 0};
        info.AttackPower = 1;
        info.TeamData = team;
        return projectiles->Create(info);
    }

    // The real stick, let go at its edge.
    void Flick() {
        auto* stick = Rollshot::Composition::InjectionContainer::Instance()
                          .Injector()
                          .Get<Rollshot::Input::SingleJoystick>();
        ASSERT_NE(stick, nullptr);
        const Engine::Vec2 centre{540, 400};
        stick->Press(0, centre);
        stick->Drag(0, centre + Engine::Vec2{150, 0});
        stick->Release(0);
    }

    HeroStatusScreen& Status() { return frame->Get<HeroStatusScreen>(); }
    PraiseMessageScreen& Praise() { return frame->Get<PraiseMessageScreen>(); }
    // The praise messages on show.
    std::vector<Rollshot::UI::MessageItemController*> Messages() {
        std::vector<Rollshot::UI::MessageItemController*> shown;
        Engine::Transform* container = Praise().Container();
        for (int i = 0; i < container->ChildCount(); ++i) {
            Engine::Transform* child = container->GetChild(i);
            auto* item =
                child->GetSceneObject().GetComponent<Rollshot::UI::MessageItemController>();
            if (item && child->GetSceneObject().ActiveSelf()) {
                shown.push_back(item);
            }
        }
        return shown;
    }
    bool PraiseShown() { return Praise().Fade()->GetSceneObject().ActiveSelf(); }
    Rollshot::UI::RoomTestScreens& Screens() {
        return *world.runtime.ActiveScene()
                    .FindRoot("Screens")
                    ->GetComponent<Rollshot::UI::RoomTestScreens>();
    }

    int Shockwaves() const {
        int n = 0;
        for (const auto& vfx : world.vfx->ActiveVfx()) {
            n += dynamic_cast<ShockwaveVfxController*>(vfx.Get()) ? 1 : 0;
        }
        return n;
    }

    // Frames until the sequence is over.
    void FinishSequence() {
        ASSERT_TRUE(world.RunUntil([&] { return manager->RunningSequences() == 0; }, 30));
    }

    StageWorld world;
    Rollshot::Stage::UltimateManager* manager = nullptr;
    Rollshot::UI::UIFrame* frame = nullptr;
    Rollshot::Combat::ProjectileManager* projectiles = nullptr;
    ShockwaveUltimateController* shockwave = nullptr;
};

class UltimateTest : public ::testing::Test, protected UltimateWorld {};

TEST_F(UltimateTest, APerfectRollSlowsTimeUnderThePraiseHoldsInRealTimeThenReleasesTheWave) {
    Start(/*armed=*/true, /*testWave=*/false);
    // Something to shoot at, so that the bow empties and reloads; too tough to die here.
    Spawn({0, 0, 4}, 100000);
    Rollshot::Combat::WeaponController* bow = world.hero->WeaponController();
    ASSERT_TRUE(world.RunUntil([&] { return bow->CurrentReloadTime() > 0; }, 10));
    // Halfway through the reload: inside the perfect window.
    ASSERT_TRUE(
        world.RunUntil([&] { return bow->CurrentReloadTime() <= 0.5f * bow->ReloadTime(); }, 10));
    ASSERT_TRUE(Status().IsOpened());
    int perfect = 0;
    Engine::Subscription sub = world.hero->OnPerfectRoll.Subscribe([&] { ++perfect; });

    Flick();
    ASSERT_EQ(perfect, 1);
    EXPECT_EQ(manager->RunningSequences(), 1);
    EXPECT_FALSE(Status().IsOpened());
    EXPECT_TRUE(PraiseShown());
    std::vector<Rollshot::UI::MessageItemController*> messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0]->MessageText()->text, "Ultimate!");

    // Down by 3 / 64 a frame (the real frame time), held at 0.1: twenty steps, the first at once.
    std::vector<float> scales{Time::TimeScale()};
    while (Time::TimeScale() > 0.1f && scales.size() < 100) {
        world.Frames(1);
        scales.push_back(Time::TimeScale());
    }
    ASSERT_EQ(scales.size(), 20u);
    for (size_t i = 0; i < scales.size(); ++i) {
        float expected = std::max(1.0f - 3.0f / 64.0f * static_cast<float>(i + 1), 0.1f);
        EXPECT_NEAR(scales[i], expected, 1e-5f) << "step " << i;
    }

    // The hold lasts half a real second whatever the slow game time does.
    double holdStart = Time::RealtimeSinceStartup();
    double gameStart = Time::GameTime();
    ASSERT_TRUE(world.RunUntil([] { return Time::TimeScale() == 1; }, 2));
    double held = Time::RealtimeSinceStartup() - holdStart;
    EXPECT_GE(held, 0.5);
    EXPECT_LE(held, 0.5 + 2 * FrameDelta);
    EXPECT_NEAR(Time::GameTime() - gameStart, 0.1 * held, 0.02);

    EXPECT_EQ(manager->RunningSequences(), 0);
    EXPECT_FALSE(PraiseShown());
    EXPECT_TRUE(Status().IsOpened());
    EXPECT_EQ(Shockwaves(), 1);
}

TEST_F(UltimateTest, TheWaveStrikesEachEnemyOnceAsTheRingPassesItAndNoneBeyondItsFinalSize) {
    Start();
    const Vec3 source = world.hero->GetTransform().Position();
    struct Case {
        float distance;
        Vec3 direction;
        int frame;  // of the one strike; 0: never
    } cases[] = {
        {0, {1, 0, 0}, 1},  // the first pass, at radius 0, reaches nothing
        {4, {0, 0, 1}, 26},    {6.4f, {-1, 0, 0}, 41},
        {3, {0, 1, 0}, 20},     // above counts as well: the distance is in 3D
        {9.9f, {0, 0, -1}, 0},  // the last pass is at 63 / 64 s: 9.84 units
        {12, {1, 0, 0}, 0},
    };
    struct Seen {
        EnemyController* enemy;
        std::vector<int> frames;
        Engine::Subscription sub;
    };
    std::vector<Seen> seen(std::size(cases));
    int frameNow = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        seen[i].enemy = &Spawn(source + cases[i].direction * cases[i].distance, 1000);
        seen[i].sub = seen[i].enemy->OnDamaged.Subscribe(
            [&frames = seen[i].frames, &frameNow] { frames.push_back(frameNow); });
    }

    shockwave->Run();
    ASSERT_EQ(Shockwaves(), 1);
    // The effect is set up for the same wave: 1 s, out to 10 units (a disc 2 × 10 × 0.75
    // across), its ring flying out at the wave's speed.
    ShockwaveVfxController* effect = nullptr;
    for (const auto& vfx : world.vfx->ActiveVfx()) {
        effect = effect ? effect : dynamic_cast<ShockwaveVfxController*>(vfx.Get());
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(Vec3::Distance(effect->GetTransform().Position(), source), 1e-4f);
    EXPECT_FLOAT_EQ(effect->WaveSystem()->duration, 1);
    EXPECT_EQ(effect->WaveSystem()->startLifetime, Engine::FloatRange(1));
    EXPECT_EQ(effect->WaveSystem()->startSize, Engine::FloatRange(15));
    EXPECT_TRUE(effect->WaveSystem()->IsEmitting());
    ASSERT_NE(effect->RingSystem(), nullptr);
    EXPECT_EQ(effect->RingSystem()->startSpeed, Engine::FloatRange(10));
    EXPECT_EQ(effect->RingSystem()->startLifetime, Engine::FloatRange(1));
    for (frameNow = 1; frameNow <= 80; ++frameNow) {
        world.Frames(1);
    }
    const float strike = world.hero->AttackPower();
    ASSERT_GT(strike, 0);
    for (size_t i = 0; i < std::size(cases); ++i) {
        std::vector<int> expected;
        if (cases[i].frame) {
            expected.push_back(cases[i].frame);
        }
        EXPECT_EQ(seen[i].frames, expected) << "enemy " << cases[i].distance << " away";
        EXPECT_FLOAT_EQ(seen[i].enemy->Hp(), 1000 - (cases[i].frame ? strike : 0))
            << "enemy " << cases[i].distance << " away";
    }
}

TEST_F(UltimateTest, AnEnemyTheWaveKillsIsGoneAndOneAppearingInsideTheRingIsStruckOnce) {
    Start();
    const Vec3 source = world.hero->GetTransform().Position();
    const float strike = world.hero->AttackPower();
    EnemyController& doomed = Spawn(source + Vec3{2, 0, 0}, strike);
    int doomedHits = 0;
    Engine::Subscription a = doomed.OnDamaged.Subscribe([&] { ++doomedHits; });
    Engine::Weak<Engine::SceneObject> body(&doomed.GetSceneObject());

    shockwave->Run();
    world.Frames(20);
    EXPECT_EQ(doomedHits, 1);
    EXPECT_FALSE(body.Exists()) << "the enemy manager removed it";
    EXPECT_EQ(world.enemies->EnemyCount(), 0);

    // Radius 20 / 64 × 10 = 3.1: a newcomer 1 unit away is inside and is struck next frame.
    EnemyController& late = Spawn(source + Vec3{0, 0, 1}, 1000);
    int lateHits = 0;
    Engine::Subscription b = late.OnDamaged.Subscribe([&] { ++lateHits; });
    world.Frames(1);
    EXPECT_EQ(lateHits, 1);
    world.Frames(60);
    EXPECT_EQ(lateHits, 1);
    EXPECT_FLOAT_EQ(late.Hp(), 1000 - strike);
}

TEST_F(UltimateTest, TheWaveStopsTheEnemyShotsItReachesAndLeavesTheHerosOwn) {
    Start();
    const Vec3 source = world.hero->GetTransform().Position();
    using Rollshot::Combat::TeamData;
    struct Case {
        float distance;
        TeamData team;
        bool stopped;
    } cases[] = {
        {2, TeamData::Enemy, true},
        {6, TeamData::Enemy, true},
        {12, TeamData::Enemy, false},  // beyond the final ring
        {3, TeamData::Player, false},
    };
    struct Seen {
        ProjectileController* shot;
        int impacts = 0;
        Engine::Subscription sub;
    };
    std::vector<Seen> seen(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        float angle = static_cast<float>(i) * 1.3f;
        Vec3 at = source + Vec3{std::cos(angle), 0, std::sin(angle)} * cases[i].distance;
        seen[i].shot = &Shoot(at, cases[i].team);
        seen[i].sub = seen[i].shot->OnImpact.Subscribe([&n = seen[i].impacts](auto&) { ++n; });
    }
    int effectsBefore = world.vfx->ActiveCount();

    shockwave->Run();
    world.Frames(12);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.impacts, 0) << "nothing is reached before the ring gets there";
    }
    world.Frames(1);  // 13 / 64 s: the ring is 2.03 units out
    EXPECT_EQ(seen[0].impacts, 1);
    EXPECT_EQ(world.vfx->ActiveCount(), effectsBefore + 2) << "the wave, and the shot's impact";
    world.Frames(70);
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(seen[i].impacts, cases[i].stopped ? 1 : 0) << "shot " << cases[i].distance;
        EXPECT_EQ(seen[i].shot->IsActive(), !cases[i].stopped) << "shot " << cases[i].distance;
    }
    const auto& flying = projectiles->ActiveProjectiles();
    EXPECT_EQ(flying.size(), 2u) << "the stopped shots went back to their pool";
}

// What the sequence leaves behind when something else happens meanwhile. The time scale always
// ends where whoever last took it wants it, and the heads-up display comes back once, to a living
// hero.
TEST_F(UltimateTest, TwoPerfectRollsInARowEachReleaseAWaveAndLeaveTimeRunning) {
    Start();
    Engine::LogCapture log;
    world.hero->OnPerfectRoll.Raise();
    world.Frames(5);
    world.hero->OnPerfectRoll.Raise();
    EXPECT_EQ(manager->RunningSequences(), 2);
    EXPECT_EQ(Messages().size(), 2u);

    int waves = 0;
    int statusOpens = 0;
    Engine::Subscription sub =
        Status().OnOpenEvent.Subscribe([&](Rollshot::UI::UIScreen<>&) { ++statusOpens; });
    for (int i = 0; i < 200 && manager->RunningSequences() > 0; ++i) {
        world.Frames(1);
        waves = std::max(waves, Shockwaves());
    }
    EXPECT_EQ(manager->RunningSequences(), 0);
    EXPECT_EQ(waves, 2);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(Status().IsOpened());
    EXPECT_EQ(statusOpens, 1);
    EXPECT_FALSE(PraiseShown());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << "no screen opened or closed twice";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(UltimateTest, AHeroDyingDuringTheHoldKeepsTheGameOverStoppedAndReleasesNothing) {
    Start();
    world.hero->OnPerfectRoll.Raise();
    ASSERT_TRUE(world.RunUntil([] { return Time::TimeScale() <= 0.1f; }, 2));
    world.Frames(3);
    Rollshot::Combat::DamageInfo lethal{nullptr, 100000};
    world.hero->ApplyDamage(std::any(lethal));
    ASSERT_TRUE(world.hero->IsDead());
    EXPECT_EQ(Time::TimeScale(), 0) << "the game-over screen stopped time";

    FinishSequence();
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_EQ(Shockwaves(), 0);
    EXPECT_FALSE(Status().IsOpened());
    EXPECT_TRUE(frame->Get<Rollshot::UI::GameOverScreen>().IsOpened());
    EXPECT_FALSE(PraiseShown());

    // Revived, the game runs again with its display.
    frame->Get<Rollshot::UI::GameOverScreen>().OnRevive.Raise();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_TRUE(Status().IsOpened());
}

// Screens that open during the hold: a pause keeps time stopped until it closes (the display
// is back beneath it); a screen that ends the run keeps the display away; the wave goes off in
// every case, and grows once time runs.
TEST(UltimateScreensTest, AScreenOpenedDuringTheHoldDecidesTimeAndTheDisplay) {
    struct Case {
        const char* screen;
        float timeScaleAfter;
        bool statusAfter;
    } cases[] = {
        {"PauseScreen", 0, true},
        {"StageCompleteScreen", 1, false},
        {"GameOverScreen", 1, false},
        {"RoomCompleteScreen", 1, true},
    };
    for (const Case& c : cases) {
        UltimateWorld t;
        t.Start();
        t.world.hero->OnPerfectRoll.Raise();
        t.world.Frames(24);
        ASSERT_TRUE(t.Screens().OpenByName(c.screen)) << c.screen;

        t.FinishSequence();
        EXPECT_EQ(Time::TimeScale(), c.timeScaleAfter) << c.screen;
        EXPECT_EQ(t.Status().IsOpened(), c.statusAfter) << c.screen;
        EXPECT_EQ(t.Shockwaves(), 1) << c.screen;
        EXPECT_FALSE(t.PraiseShown()) << c.screen;
        if (std::string(c.screen) == "PauseScreen") {
            t.frame->Close<Rollshot::UI::PauseScreen>();
            EXPECT_EQ(Time::TimeScale(), 1);
        }
    }
}

TEST_F(UltimateTest, TheSceneEndingDuringTheSlowMotionLeavesTimeRunning) {
    Start();
    world.Write("scenes/Empty", R"({"objects": []})");
    Engine::LogCapture log;
    world.hero->OnPerfectRoll.Raise();
    world.Frames(6);
    ASSERT_LT(Time::TimeScale(), 1);

    world.runtime.LoadSceneNow("Empty");
    EXPECT_EQ(Time::TimeScale(), 1);
    world.Frames(120);  // the stopped sequence never comes back
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
