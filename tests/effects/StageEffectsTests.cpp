#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/RectTransform.h"
#include "src/app/GameTypes.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Startup.h"
#include "src/gameplay/effects/AutoRotate.h"
#include "src/gameplay/effects/CameraShakeData.h"
#include "src/gameplay/effects/CameraShakeManager.h"
#include "src/gameplay/effects/ResetTrail.h"
#include "src/gameplay/effects/VfxController.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/effects/WorldTargetPin.h"
#include "src/toolbox/RoutineRunner.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Engine;
using Rollshot::Effects::VfxController;

// An effect kind of its own, the way the shockwave derives from the plain effect.
class RingVfx : public VfxController {
public:
    static void DeclareFields(FieldTable<RingVfx>& f) { f.Base<VfxController>(); }
};

// The engine stepped in frames of 0.02 s, content in a temporary folder, and the effects
// manager bound with its routine runner.
class StageEffectsTest : public ::testing::Test {
protected:
    StageEffectsTest() : runtime(std::make_unique<FixedStepPlatform>(0.02)) {
        Rollshot::App::RegisterGameTypes();
        ClassRegistry::Register<RingVfx>();
        Rollshot::Composition::Startup::Install(runtime);
        assets = &AssetDatabase::Install(runtime, dir.Path() / "assets");

        runner = &runtime.CreateObject("Runner").AddComponent<Rollshot::Toolbox::RoutineRunner>();
        Injector().Bind(runner);
        vfx = Injector().Instantiate<Rollshot::Effects::VfxManager>();
        Injector().Bind(vfx.get());
        runtime.Frame();
    }
    ~StageEffectsTest() override { Injector().Unbind(vfx.get()); }

    static Rollshot::Composition::Injector& Injector() {
        return Rollshot::Composition::InjectionContainer::Instance().Injector();
    }
    void Write(const std::string& path, const std::string& json) {
        auto file = dir.Path() / "assets" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }
    // A burst of particles that live `lifetime` seconds.
    const VfxController& Effect(const std::string& name, float lifetime, bool manual = false,
                                const std::string& type = "VfxController") {
        Write("templates/" + name, R"({"name": ")" + name + R"(", "components": [
            {"type": "ParticleSystem", "looping": false, "duration": 0.01, "rateOverTime": 0,
             "playOnAwake": false, "startLifetime": )" +
                                       std::to_string(lifetime) + R"(,
             "bursts": [{"time": 0, "count": 4}]},
            {"type": ")" + type + R"(", "particles": ["#"], "ManualDestroy": )" +
                                       (manual ? "true" : "false") + "}]}");
        return *assets->LoadTemplate("templates/" + name).GetComponent<VfxController>();
    }

    Testing::TempDir dir;
    Runtime runtime;
    AssetDatabase* assets = nullptr;
    Rollshot::Toolbox::RoutineRunner* runner = nullptr;
    std::shared_ptr<Rollshot::Effects::VfxManager> vfx;
};

TEST_F(StageEffectsTest, AnEffectGoesBackTheFrameAfterItsLastParticleDied) {
    const VfxController& spark = Effect("spark", 0.1f);
    VfxController& instance = vfx->Create(spark, {1, 2, 3});
    EXPECT_NEAR(Vec3::Distance(instance.GetTransform().Position(), {1, 2, 3}), 0, 1e-5);
    EXPECT_EQ(vfx->ActiveCount(), 1);

    int frames = 0;
    while (instance.IsAlive() && frames < 100) {
        runtime.Frame();
        ++frames;
        if (instance.IsAlive()) {
            EXPECT_EQ(vfx->ActiveCount(), 1);
        }
    }
    ASSERT_FALSE(instance.IsAlive());
    EXPECT_GE(frames, 5);
    EXPECT_EQ(vfx->ActiveCount(), 1) << "still out in the frame it died";
    runtime.Frame();
    EXPECT_EQ(vfx->ActiveCount(), 0);
    EXPECT_FALSE(instance.GetSceneObject().ActiveSelf());

    // The pool hands the same instance out again, playing at its new place.
    VfxController& again = vfx->Create(spark, {0, 0, 0});
    EXPECT_EQ(&again, &instance);
    EXPECT_TRUE(again.IsAlive());
    EXPECT_TRUE(again.GetSceneObject().ActiveSelf());
}

TEST_F(StageEffectsTest, AManuallyDestroyedEffectStaysUntilItsOwnerRemovesIt) {
    VfxController& charge = vfx->Create(Effect("charge", 0.05f, true), {});
    runtime.RunFrames(20);
    EXPECT_FALSE(charge.IsAlive());
    EXPECT_EQ(vfx->ActiveCount(), 1);
    vfx->Remove(charge);
    EXPECT_EQ(vfx->ActiveCount(), 0);
    EXPECT_FALSE(charge.GetSceneObject().ActiveSelf());
}

TEST_F(StageEffectsTest, CreateHandsOutTheTemplatesOwnKindOfEffect) {
    const auto& ring = dynamic_cast<const RingVfx&>(Effect("ring", 0.1f, false, "RingVfx"));
    RingVfx& instance = vfx->Create(ring, {});
    EXPECT_NE(&instance, &ring);
    EXPECT_TRUE(instance.IsAlive());
    // Templates keep separate pools, whatever their kind.
    VfxController& plain = vfx->Create(Effect("plain", 0.1f), {});
    EXPECT_EQ(dynamic_cast<RingVfx*>(&plain), nullptr);
    EXPECT_EQ(vfx->ActiveCount(), 2);
}

TEST_F(StageEffectsTest, AfterUnbindingTheManagerSweepsNoMore) {
    vfx->Create(Effect("spark", 0.02f), {});
    Injector().Unbind(vfx.get());
    runtime.RunFrames(20);
    EXPECT_EQ(vfx->ActiveCount(), 1);
    Injector().Bind(vfx.get());  // the fixture unbinds it again
}

class CameraShakeTest : public StageEffectsTest {
protected:
    CameraShakeTest() {
        Write("shakes/manager", R"({"type": "CameraShakeManager"})");
        Write("shakes/strong",
              R"({"type": "CameraShakeData", "cameraShakeManager": "@shakes/manager",
            "AmplitudeGain": 3, "Duration": 1})");
        Write("shakes/weak", R"({"type": "CameraShakeData", "cameraShakeManager": "@shakes/manager",
            "AmplitudeGain": 0.5, "Duration": 0.2})");
        SceneObject& camera = runtime.CreateObject("MainCamera");
        virtualCamera = &camera.AddComponent<VirtualCamera>();
        noise = &camera.AddComponent<CameraNoise>();
        noise->SetAmplitudeGain(7);
        host = &runtime.CreateObject("Gameplay").AddComponent<Rollshot::Toolbox::RoutineRunner>();
        manager = &assets->Load<Rollshot::Effects::CameraShakeManager>("shakes/manager");
    }

    const Rollshot::Effects::CameraShakeData& Shake(const char* name) {
        return assets->Load<Rollshot::Effects::CameraShakeData>(std::string("shakes/") + name);
    }

    VirtualCamera* virtualCamera = nullptr;
    CameraNoise* noise = nullptr;
    Component* host = nullptr;
    Rollshot::Effects::CameraShakeManager* manager = nullptr;
};

TEST_F(CameraShakeTest, AShakeHoldsItsGainForItsDurationAndANewOneReplacesIt) {
    manager->Initialize(*virtualCamera, *host);
    EXPECT_EQ(noise->AmplitudeGain(), 0);

    Shake("strong").Shake();
    EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 3);
    runtime.RunFrames(5);  // 0.1 s
    EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 3);

    // The weak, short one takes over at once, and its end is the end of the shaking.
    Shake("weak").Shake();
    EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 0.5f);
    runtime.RunFrames(9);
    EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 0.5f);
    runtime.RunFrames(2);
    EXPECT_EQ(noise->AmplitudeGain(), 0);
    EXPECT_FALSE(manager->IsShaking());
    runtime.RunFrames(50);  // past where the strong one would have ended
    EXPECT_EQ(noise->AmplitudeGain(), 0);
}

TEST_F(CameraShakeTest, ShakeTimeIsGameTime) {
    manager->Initialize(*virtualCamera, *host);
    Shake("weak").Shake();
    Time::SetTimeScale(0);
    runtime.RunFrames(30);
    EXPECT_FLOAT_EQ(noise->AmplitudeGain(), 0.5f);
    Time::SetTimeScale(1);
    runtime.RunFrames(12);
    EXPECT_EQ(noise->AmplitudeGain(), 0);
}

TEST_F(CameraShakeTest, WithoutACameraAShakeDoesNothing) {
    // The asset outlives the scene it was initialised in: its camera and host are gone.
    manager->Initialize(*virtualCamera, *host);
    runtime.Destroy(virtualCamera->GetSceneObject());
    runtime.Destroy(host->GetSceneObject());
    runtime.Frame();
    Shake("strong").Shake();
    runtime.RunFrames(60);
    EXPECT_FALSE(manager->IsShaking());
}

TEST_F(StageEffectsTest, AutoRotateTurnsAboutItsAxisInItsOwnSpace) {
    Write("templates/spinner", R"({"name": "Spinner", "rotation": [90, 0, 0],
        "components": [{"type": "AutoRotate", "speed": 90, "axis": [0, 2, 0]}]})");
    SceneObject& spinner = runtime.Instantiate(assets->LoadTemplate("templates/spinner"));
    Quat start = spinner.GetTransform().LocalRotation();
    runtime.RunFrames(50);  // one second
    Quat expected = start * Quat::AngleAxis(90, Vec3::Up());
    EXPECT_LT(Quat::Angle(spinner.GetTransform().LocalRotation(), expected), 0.05f);
}

TEST_F(StageEffectsTest, ResetTrailClearsTheTrailWhenItsObjectIsSwitchedOff) {
    Write("templates/trail", R"({"name": "Trail", "components": [
        {"type": "TrailRenderer", "time": 5}, {"type": "ResetTrail", "trail": "#"}]})");
    SceneObject& object = runtime.Instantiate(assets->LoadTemplate("templates/trail"));
    auto* trail = object.GetComponent<TrailRenderer>();
    trail->AddPosition({0, 0, 0});
    trail->AddPosition({1, 0, 0});
    object.SetActive(false);
    EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(StageEffectsTest, APinFollowsItsTargetOnScreenAndHidesBehindTheCamera) {
    SceneObject& cameraObject = runtime.CreateObject("Camera");
    cameraObject.AddComponent<Camera>();  // at the origin, looking along +z
    SceneObject& target = runtime.CreateObject("Enemy");
    target.GetTransform().SetPosition({0, -1, 10});

    Write("templates/pin", R"({"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [{"name": "Pin", "components": [
            {"type": "RectTransform"},
            {"type": "WorldTargetPin", "canvas": "#", "rectTransform": "#Pin",
             "guiElement": "#Pin/Bar", "smoothFactor": 0.5, "offset": [0, 1, 0]}],
            "children": [{"name": "Bar", "components": [{"type": "RectTransform"}]}]}]})");
    SceneObject& canvas = runtime.Instantiate(assets->LoadTemplate("templates/pin"));
    SceneObject& pinObject = *canvas.Find("Pin");
    auto* pin = pinObject.GetComponent<Rollshot::Effects::WorldTargetPin>();
    auto* rect = pinObject.GetComponent<UI::RectTransform>();
    SceneObject& bar = *canvas.Find("Pin/Bar");
    pin->SetTarget(&target.GetTransform());

    // Straight ahead (with the offset): the centre of the screen, which the centred anchors
    // make (0, 0). Each frame covers half of what is left.
    rect->anchoredPosition = {100, 0};
    runtime.Frame();
    EXPECT_NEAR(rect->anchoredPosition.x, 50, 0.5f);
    EXPECT_NEAR(rect->anchoredPosition.y, 0, 0.5f);
    runtime.Frame();
    EXPECT_NEAR(rect->anchoredPosition.x, 25, 0.5f);

    // To the right on screen.
    target.GetTransform().SetPosition({2, -1, 10});
    for (int i = 0; i < 30; ++i) {
        runtime.Frame();
    }
    Vec3 screen = Camera::Main()->WorldToScreenPoint({2, 0, 10});
    EXPECT_NEAR(rect->anchoredPosition.x, screen.x - 540, 0.5f);
    EXPECT_GT(rect->anchoredPosition.x, 10);

    // Behind the camera the bar is hidden; back in front it shows again.
    target.GetTransform().SetPosition({0, -1, -10});
    runtime.Frame();
    EXPECT_FALSE(bar.ActiveSelf());
    target.GetTransform().SetPosition({0, -1, 10});
    runtime.Frame();
    EXPECT_TRUE(bar.ActiveSelf());

    // A target that is destroyed is no target: the pin stays where it was.
    Vec2 last = rect->anchoredPosition;
    runtime.Destroy(target);
    runtime.RunFrames(3);
    EXPECT_EQ(rect->anchoredPosition, last);
}

}  // namespace
