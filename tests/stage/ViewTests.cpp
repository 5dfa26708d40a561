#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/behaviour/BehaviourTreeOwner.h"
#include "engine/core/Reflection.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/FabrikSolver.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "src/audio/AudioFeedbackData.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/HeroAimController.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/views/EnemyViewController.h"
#include "src/gameplay/stage/views/HeroViewController.h"
#include "src/gameplay/stage/views/WeaponViewController.h"
#include "src/input/SingleJoystick.h"
#include "tests/stage/StageWorld.h"

namespace {

using namespace StageTest;
using Engine::Color;
using Engine::Material;
using Engine::MeshRenderer;
using Rollshot::Stage::EnemyController;
using Rollshot::Stage::EnemyViewController;
using Rollshot::Stage::HeroViewController;

// A sound that counts its plays (the sound card is the outside world; the rest is real).
class CountingSound : public Rollshot::Audio::AudioFeedbackData {
public:
    static void DeclareFields(Engine::FieldTable<CountingSound>& f) {
        f.Base<Rollshot::Audio::AudioFeedbackData>();
    }
    mutable int plays = 0;

protected:
    void OnPlay() const override { ++plays; }
};

const CountingSound& Sound(const std::string& path) {
    return Engine::AssetDatabase::Instance().Load<CountingSound>(path);
}

Color Emission(const MeshRenderer& renderer) {
    return renderer.GetMaterial().GetColor(Material::EmissionColorProperty);
}

void ExpectNear(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-6f);
    EXPECT_NEAR(a.g, b.g, 1e-6f);
    EXPECT_NEAR(a.b, b.b, 1e-6f);
    EXPECT_NEAR(a.a, b.a, 1e-6f);
}

bool AllVisible(const std::vector<MeshRenderer*>& renderers) {
    for (const MeshRenderer* r : renderers) {
        if (!r->GetSceneObject().ActiveSelf()) {
            return false;
        }
    }
    return true;
}

// The room test scene with the game's own hero and enemies, their sounds swapped for counters.
class ViewTest : public ::testing::Test {
protected:
    ViewTest() {
        Engine::ClassRegistry::Register<CountingSound>();
        for (const char* path : {"audio/enemy_hit", "audio/enemy_dead", "audio/footstep",
                                 "audio/hero_hit", "audio/hero_dead", "audio/roll"}) {
            world.Write(path, R"({"type": "CountingSound", "clips": ["@audio/clips/hit"],
                                  "MixerChannel": "@audio/mixer/sfx"})");
        }
        StageSettings settings;
        settings.lootItems =
            nlohmann::json::parse(R"([{"weight": 1, "lootData": {"lootType": null}}])");
        world.Start(settings);
        world.Frames(2);  // the views start
        heroView = world.hero->GetComponent<HeroViewController>();
    }

    EnemyController& SpawnEnemy(const char* data, float hp) {
        Rollshot::Stage::EnemyCreateInfo info;
        info.EnemyData = &Engine::AssetDatabase::Instance().Load<Rollshot::Stage::EnemyData>(data);
        info.Origin = {0, 0, 6};
        info.Target = &world.hero->GetSceneObject();
        info.Hp = hp;
        EnemyController& enemy = world.enemies->Create(info);
        world.Frames(1);  // the view starts
        return enemy;
    }

    void HitHero(float damage) {
        Rollshot::Combat::DamageInfo hit{nullptr, damage};
        world.hero->ApplyDamage(std::any(hit));
    }

    StageWorld world;
    HeroViewController* heroView = nullptr;
};

TEST_F(ViewTest, EnemyHitsInsideTheFeedbackCooldownShowNothingButStillHurt) {
    for (const char* data : {"data/enemies/chaser", "data/enemies/shooter"}) {
        SCOPED_TRACE(data);
        EnemyController& enemy = SpawnEnemy(data, 10);
        auto* view = enemy.GetComponent<EnemyViewController>();
        ASSERT_NE(view, nullptr);
        const MeshRenderer& body = *view->Renderers().at(0);
        EXPECT_EQ(Emission(body), Color::Black()) << "no glow before any hit";
        int hitsBefore = Sound("audio/enemy_hit").plays;

        StageWorld::Hit(enemy, 1);
        EXPECT_EQ(Emission(body), Color::White()) << "the authored flash colour";
        EXPECT_EQ(Sound("audio/enemy_hit").plays, hitsBefore + 1);
        world.Seconds(0.1);
        Color fading = Emission(body);
        EXPECT_LT(fading.r, 1.0f);

        // 0.1 s later, inside the 0.12 s cooldown: no flash, no sound, but the health drops.
        StageWorld::Hit(enemy, 1);
        EXPECT_FLOAT_EQ(enemy.Hp(), 8);
        EXPECT_EQ(Emission(body), fading);
        EXPECT_EQ(Sound("audio/enemy_hit").plays, hitsBefore + 1);

        // After the cooldown the next hit flashes again, and the flash settles at the neutral
        // emission.
        world.Seconds(0.05);
        StageWorld::Hit(enemy, 1);
        EXPECT_EQ(Emission(body), Color::White());
        EXPECT_EQ(Sound("audio/enemy_hit").plays, hitsBefore + 2);
        world.Seconds(0.5);
        ExpectNear(Emission(body), EnemyViewController::ResetColor);

        int deadBefore = Sound("audio/enemy_dead").plays;
        StageWorld::Hit(enemy, 100);
        EXPECT_EQ(Sound("audio/enemy_dead").plays, deadBefore + 1);
        world.Frames(2);
    }
}

TEST_F(ViewTest, TheHeroBlinksSlowlyFirstAndFastTowardTheEndOfItsHitCooldown) {
    ASSERT_NE(heroView, nullptr);
    const auto& renderers = heroView->Renderers();
    ASSERT_FALSE(renderers.empty());
    // Authored: a 1 s cooldown, 0.1 s blinks until 60 % of it, then 0.05 s.
    HitHero(1);
    EXPECT_TRUE(heroView->IsBlinking());
    EXPECT_FALSE(AllVisible(renderers)) << "the first cycle hides at once";

    std::vector<double> changes{StageWorld::Now()};
    bool visible = false;
    while (world.hero->CurrentHitCooldown() > 0 && changes.size() < 100) {
        world.Frames(1);
        if (world.hero->CurrentHitCooldown() <= 0) {
            break;
        }
        if (AllVisible(renderers) != visible) {
            visible = !visible;
            changes.push_back(StageWorld::Now());
        }
    }
    ASSERT_GE(changes.size(), 8u);
    EXPECT_NEAR(changes[1] - changes[0], 0.1, 0.02);
    EXPECT_NEAR(changes[2] - changes[1], 0.1, 0.02);
    size_t n = changes.size();
    EXPECT_NEAR(changes[n - 1] - changes[n - 2], 0.05, 0.02);
    EXPECT_NEAR(changes[n - 2] - changes[n - 3], 0.05, 0.02);

    // The cooldown's end shows the hero and ends the blinking.
    world.Frames(2);
    EXPECT_TRUE(AllVisible(renderers));
    EXPECT_FALSE(heroView->IsBlinking());
}

TEST_F(ViewTest, TheHeroDyingWhileBlinkingEndsVisibleWithTheNeutralEmission) {
    ASSERT_NE(heroView, nullptr);
    const auto& renderers = heroView->Renderers();
    HitHero(1);
    ASSERT_FALSE(AllVisible(renderers));
    Color flash = Emission(*renderers[0]);
    EXPECT_TRUE(flash.r == 1 && flash.g < 0.2f) << "the red flash";
    int deaths = Sound("audio/hero_dead").plays;

    HitHero(1000);
    EXPECT_EQ(Sound("audio/hero_dead").plays, deaths + 1);
    EXPECT_FALSE(heroView->IsBlinking());
    for (int frame = 0; frame < 30; ++frame) {
        EXPECT_TRUE(AllVisible(renderers)) << frame;
        for (const MeshRenderer* r : renderers) {
            ExpectNear(Emission(*r), HeroViewController::ResetColor);
        }
        world.Frames(1);
    }
}

TEST_F(ViewTest, FootstepsSoundAtTheStepIntervalOnlyWhileTheHeroWalks) {
    Engine::SceneObject* ui = world.runtime.ActiveScene().FindRoot("UI");
    ASSERT_NE(ui, nullptr);
    auto* stick = ui->Find("Joystick")->GetComponent<Rollshot::Input::SingleJoystick>();
    ASSERT_NE(stick, nullptr);
    const CountingSound& steps = Sound("audio/footstep");

    // Standing still for a second: silence.
    int before = steps.plays;
    world.Seconds(1);
    EXPECT_EQ(steps.plays, before);

    // Walking for a second at the authored 0.28 s interval: three or four steps.
    stick->Press(0, {400, 300});
    stick->Drag(0, {400 + 80, 300});
    world.Seconds(1.0);
    int walked = steps.plays - before;
    EXPECT_GE(walked, 3);
    EXPECT_LE(walked, 4);

    // Stopping silences them again (a small release does not roll).
    stick->Release(0);
    world.Frames(2);
    int stopped = steps.plays;
    world.Seconds(1);
    EXPECT_EQ(steps.plays, stopped);
}

}  // namespace

namespace {

TEST_F(ViewTest, WithCardinalSnapTheModelTurnsSmoothlyWithoutATargetAndSnapsWithOne) {
    world.hero->SetCardinalSnap(true);
    Engine::SceneObject* ui = world.runtime.ActiveScene().FindRoot("UI");
    auto* stick = ui->Find("Joystick")->GetComponent<Rollshot::Input::SingleJoystick>();
    Engine::Transform& model = *heroView->Model();
    Engine::Transform& hero = world.hero->GetTransform();
    auto lag = [&] { return Engine::Quat::Angle(model.Rotation(), hero.Rotation()); };

    // Walking right: the hero turns at once, its model follows over the authored 0.12 s.
    stick->Press(0, {400, 300});
    stick->Drag(0, {400 + 80, 300});
    world.Frames(1);
    EXPECT_GT(lag(), 10.0f) << "the model lags the hero's new direction";
    world.Seconds(0.25);
    EXPECT_LT(lag(), 0.5f);

    // Turning up the screen, the model lags again; the moment the hero has a target it takes
    // the hero's rotation at once.
    Rollshot::Stage::EnemyCreateInfo info;
    info.EnemyData =
        &Engine::AssetDatabase::Instance().Load<Rollshot::Stage::EnemyData>("tests/still");
    info.Origin = hero.Position() + Engine::Vec3{0, 0, 4};
    info.Target = &world.hero->GetSceneObject();
    info.Hp = 100;
    world.enemies->Create(info);
    stick->Drag(0, {400, 300 + 80});
    world.Frames(1);
    ASSERT_FALSE(world.hero->HasTarget());
    ASSERT_GT(lag(), 10.0f);
    world.hero->AimController()->SetEnabled(true);
    ASSERT_TRUE(world.RunUntil([&] { return world.hero->HasTarget(); }, 1.0));
    EXPECT_LT(lag(), 0.5f);
}

}  // namespace

namespace {

// The hero's bow with a tail sound right after each shot and a "ready" click at 75 % of its
// 1 s reload.
TEST(WeaponViewTest, AnUndelayedTailSoundsWithTheShotAndTheReadyClickAtItsFraction) {
    StageWorld world;
    Engine::ClassRegistry::Register<CountingSound>();
    for (const char* path : {"audio/shot", "audio/tail", "audio/reload", "audio/ready"}) {
        world.Write(path, R"({"type": "CountingSound", "clips": ["@audio/clips/hit"],
                              "MixerChannel": "@audio/mixer/sfx"})");
    }
    world.Write("templates/weapons/bow", R"({"name": "Bow", "position": [0.12, 1.05, 0.5],
      "components": [
        {"type": "WeaponController", "directions": ["#Muzzle"], "fireRate": 4,
         "projectile": "@templates/projectiles/arrow", "MagazineSize": 2, "ReloadTime": 1},
        {"type": "WeaponViewController", "weaponController": "#", "punchScaleIntensity": 0.25,
         "punchScaleDuration": 0.15, "muzzleFlash": "#Muzzle", "attackAudioData": "@audio/shot",
         "postAttackAudioData": "@audio/tail", "postAttackAudioDelay": 0,
         "reloadAudioData": "@audio/reload", "readyAudioData": "@audio/ready",
         "normalizedDelayForReadyAudio": 0.75},
        {"type": "AutoInjector", "injectedBehaviors": ["#"]}],
      "children": [{"name": "Muzzle", "position": [-0.12, 0.05, 0.1], "components": [
        {"type": "ParticleSystem", "looping": false, "playOnAwake": false, "rateOverTime": 0,
         "bursts": [{"time": 0, "count": 3}]}]}]})");
    world.Start(StageSettings{});
    world.Frames(2);
    auto* weapon = world.hero->WeaponController();
    ASSERT_NE(weapon, nullptr);
    int shots = 0;
    Engine::Subscription counting = weapon->OnAttack.Subscribe([&] {
        ++shots;
        // Raised after the sounds of the same shot: both have played by now.
        EXPECT_EQ(Sound("audio/shot").plays, shots);
        EXPECT_EQ(Sound("audio/tail").plays, shots);
    });
    Engine::Transform& bow = weapon->GetTransform();
    weapon->SetShootEnabled(true);
    ASSERT_TRUE(world.RunUntil([&] { return shots == 1; }, 1.0));
    world.Frames(1);
    EXPECT_GT(std::fabs(bow.LocalScale().x - 1.0f), 0.01f) << "the punch";
    ASSERT_TRUE(world.RunUntil([&] { return Sound("audio/reload").plays == 1; }, 2.0));
    double reloadStart = StageWorld::Now();
    ASSERT_TRUE(world.RunUntil([&] { return Sound("audio/ready").plays == 1; }, 2.0));
    EXPECT_NEAR(StageWorld::Now() - reloadStart, 0.75, 0.03);
    EXPECT_NEAR(bow.LocalScale().x, 1.0f, 1e-4) << "the punch returns exactly";
}

}  // namespace

namespace {

Engine::Animator& HeroAnimator(Rollshot::Combat::HeroController& hero) {
    Engine::SceneObject* model = hero.GetSceneObject().Find("Model");
    EXPECT_NE(model, nullptr);
    return *model->GetComponent<Engine::Animator>();
}

float HeadHeight(const Engine::SceneObject& model) {
    return model.Find("Rig/Yaw/Spin/Unyaw/Head")->GetTransform().Position().y -
           model.GetTransform().Position().y;
}

TEST_F(ViewTest, TheHeroFlinchesOncePerHitCooldown) {
    Engine::Animator& animator = HeroAnimator(*world.hero);
    world.Frames(1);
    ASSERT_TRUE(animator.IsInState("Idle"));
    // Shots every frame for 1.4 s, let through as the damage pass does: the one
    // at the start and the first after the 1 s cooldown flinch, nothing between them.
    std::vector<double> flinches;
    std::vector<double> hurts;
    bool inHit = false;
    float hp = world.hero->Hp();
    Engine::Subscription hurt =
        world.hero->OnDamaged.Subscribe([&] { hurts.push_back(StageWorld::Now()); });
    for (double t = 0; t < 1.4; t += FrameDelta) {
        if (world.hero->CanGetHit()) {
            HitHero(0.001f);
        }
        world.Frames(1);
        bool now = animator.IsInState("Hit");
        if (now && !inHit) {
            flinches.push_back(StageWorld::Now());
        }
        inHit = now;
    }
    ASSERT_EQ(hurts.size(), 2u);
    ASSERT_EQ(flinches.size(), hurts.size());
    EXPECT_NEAR(flinches[1] - flinches[0], 1.0, 0.05);
    EXPECT_NEAR(flinches[0] - hurts[0], 0.0, 0.02) << "the flinch starts with the hit";
    EXPECT_LT(world.hero->Hp(), hp);
    // The flinch is short and the hero stands again.
    world.Seconds(0.5);
    EXPECT_TRUE(animator.IsInState("Idle")) << animator.CurrentStateName();
}

TEST_F(ViewTest, TheHeroFallsOnDeathStaysDownAndStandsUpOnRevive) {
    Engine::Animator& animator = HeroAnimator(*world.hero);
    const Engine::SceneObject& model = animator.GetSceneObject();
    auto* shoulder =
        model.Find("Rig/Yaw/Spin/Unyaw/ShoulderL")->GetComponent<Engine::FabrikSolver>();
    ASSERT_NE(shoulder, nullptr);
    world.Frames(1);
    float standing = HeadHeight(model);
    EXPECT_GT(standing, 1.2f);

    HitHero(1000);
    world.Frames(1);
    EXPECT_TRUE(animator.IsInState("Dead")) << "the killing blow falls, not flinches";
    EXPECT_FALSE(shoulder->Enabled()) << "the hands let go of the weapon";
    // Down within the game-over delay, and still down long after (further hits change nothing).
    world.Seconds(1.2);
    EXPECT_LT(HeadHeight(model), 0.5f);
    HitHero(1);
    world.Seconds(2);
    EXPECT_TRUE(animator.IsInState("Dead"));
    EXPECT_LT(HeadHeight(model), 0.5f);

    world.hero->Revive();
    world.Frames(1);
    EXPECT_FALSE(animator.IsInState("Dead"));
    EXPECT_TRUE(shoulder->Enabled());
    world.Seconds(0.5);
    EXPECT_TRUE(animator.IsInState("Idle")) << animator.CurrentStateName();
    EXPECT_NEAR(HeadHeight(model), standing, 0.05f);
    for (const char* leg : {"LegL", "LegR"}) {
        EXPECT_NEAR(model.Find(leg)->GetTransform().LocalPosition().y, 0.44f, 1e-3f) << leg;
        float pitch = model.Find(leg)->GetTransform().LocalEulerAngles().x;
        EXPECT_NEAR(std::remainder(pitch, 360.0f), 0.0f, 0.5f) << leg;
    }
}

// Every hero's rig is posed by the shared controller: each one falls and gets up again.
TEST_F(ViewTest, EveryHeroRigFallsAndGetsUp) {
    for (const char* hero :
         {"templates/heroes/ranger", "templates/heroes/gunner", "templates/heroes/mystic"}) {
        SCOPED_TRACE(hero);
        Engine::SceneObject& prefab = Engine::AssetDatabase::Instance().LoadTemplate(hero);
        Engine::SceneObject* model = prefab.Find("Model");
        ASSERT_NE(model, nullptr);
        Engine::SceneObject& copy = world.runtime.Instantiate(*model);
        auto* animator = copy.GetComponent<Engine::Animator>();
        ASSERT_NE(animator, nullptr);
        world.Frames(1);
        float standing = HeadHeight(copy);
        animator->SetBool(HeroViewController::DeadParameter, true);
        world.Seconds(1);
        EXPECT_TRUE(animator->IsInState("Dead"));
        EXPECT_LT(HeadHeight(copy), 0.5f);
        EXPECT_GT(HeadHeight(copy), 0.05f) << "on the floor, not through it";
        animator->SetBool(HeroViewController::DeadParameter, false);
        world.Seconds(0.5);
        EXPECT_TRUE(animator->IsInState("Idle"));
        EXPECT_NEAR(HeadHeight(copy), standing, 0.05f);
        world.runtime.Destroy(copy);
    }
}

// The charger's and the wanderer's shots punch their nozzle and flash at the muzzle, as every
// other armed kind does.
TEST_F(ViewTest, ChargerAndWandererShotsPunchAndFlash) {
    for (const char* data : {"data/enemies/charger", "data/enemies/wanderer"}) {
        SCOPED_TRACE(data);
        EnemyController& enemy = SpawnEnemy(data, 100);
        Engine::SceneObject* weaponObject = enemy.GetSceneObject().Find("Weapon");
        ASSERT_NE(weaponObject, nullptr);
        auto* weapon = weaponObject->GetComponent<Rollshot::Combat::WeaponController>();
        ASSERT_NE(weapon, nullptr);
        ASSERT_NE(weaponObject->GetComponent<Rollshot::Stage::WeaponViewController>(), nullptr);
        auto* flash = weaponObject->Find("Middle/Flash")->GetComponent<Engine::ParticleSystem>();
        ASSERT_NE(flash, nullptr);
        EXPECT_FALSE(flash->IsPlaying());
        int shots = 0;
        bool flashed = false;
        float punch = 0;
        Engine::Subscription counting = weapon->OnAttack.Subscribe([&] { ++shots; });
        // The weapon alone, without the behaviour that picks its moments.
        enemy.GetComponent<Engine::Behaviour::BehaviourTreeOwner>()->SetEnabled(false);
        weapon->SetShootEnabled(true);
        for (int frame = 0; frame < 64 && shots < 3; ++frame) {
            world.Frames(1);
            if (shots > 0) {
                flashed = flashed || flash->ParticleCount() > 0;
                punch =
                    std::max(punch, std::fabs(weaponObject->GetTransform().LocalScale().x - 1.0f));
            }
        }
        weapon->SetShootEnabled(false);
        EXPECT_GE(shots, 1);
        EXPECT_TRUE(flashed) << "a muzzle flash per shot";
        EXPECT_GT(punch, 0.02f) << "the punch";
        world.Seconds(1);
        EXPECT_NEAR(weaponObject->GetTransform().LocalScale().x, 1.0f, 1e-4f);
        StageWorld::Hit(enemy, 1000);
        world.Frames(2);
    }
}

}  // namespace
