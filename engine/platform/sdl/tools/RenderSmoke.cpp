// Builds a small scene in code, draws it for some frames and writes the last one as a PNG.
//   render_smoke OUT.png [--frames N] [--size WxH] [--debug] [--desktop-gl]

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/sdl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/VirtualCamera.h"

using namespace Engine;

namespace {

MeshRenderer& Shape(Runtime& runtime, const char* name, PrimitiveType type, Vec3 position,
                    Color color, Vec3 scale = Vec3::One()) {
    auto& object = runtime.CreateObject(name);
    object.GetTransform().SetPosition(position);
    object.GetTransform().SetLocalScale(scale);
    auto& r = object.AddComponent<MeshRenderer>();
    r.SetMesh(type);
    r.GetMaterial().color = color;
    return r;
}

// Moves in a circle so that its trail shows.
class Circler : public Component {
public:
    Vec3 center;
    float radius = 2.0f;
    float speed = 4.0f;
    void Update() override {
        float a = static_cast<float>(Time::GameTime()) * speed;
        GetTransform().SetPosition(center + Vec3(std::cos(a), 0, std::sin(a)) * radius);
    }
};

void BuildScene(Runtime& runtime) {
    auto& settings = runtime.CreateObject("Lighting").AddComponent<RenderSettings>();
    settings.ambientLight = {0.35f, 0.38f, 0.45f, 1};
    auto& sun = runtime.CreateObject("Sun");
    sun.GetTransform().SetRotation(Quat::Euler(50, -30, 0));
    auto& light = sun.AddComponent<Light>();
    light.color = {1.0f, 0.96f, 0.88f, 1};
    light.intensity = 1.1f;

    Shape(runtime, "Floor", PrimitiveType::Plane, {0, 0, 0}, {0.45f, 0.55f, 0.42f, 1}, {2, 1, 2});
    Shape(runtime, "Crate A", PrimitiveType::Box, {-3, 0.5f, 2}, {0.75f, 0.45f, 0.2f, 1});
    auto& b = Shape(runtime, "Crate B", PrimitiveType::Box, {3, 0.75f, 3}, {0.3f, 0.45f, 0.8f, 1},
                    {1.5f, 1.5f, 1.5f});
    b.GetTransform().SetRotation(Quat::Euler(0, 30, 0));
    auto& glow =
        Shape(runtime, "Glowing Crate", PrimitiveType::Box, {0, 0.5f, 5}, {0.4f, 0.1f, 0.1f, 1});
    glow.GetMaterial().SetColor("_EmissionColor", {0.9f, 0.2f, 0.1f, 1});
    Shape(runtime, "Pillar", PrimitiveType::Cylinder, {-4, 1, -2}, {0.8f, 0.8f, 0.8f, 1});
    Shape(runtime, "Ball", PrimitiveType::Sphere, {2, 0.5f, -1}, {0.9f, 0.8f, 0.2f, 1});
    auto& glass =
        Shape(runtime, "Glass", PrimitiveType::Box, {1.5f, 0.5f, 1}, {0.5f, 0.9f, 1, 0.4f});
    glass.GetMaterial().renderMode = RenderMode::Transparent;
    auto& hero = Shape(runtime, "Hero", PrimitiveType::Capsule, {0, 1, 0}, {0.9f, 0.9f, 0.95f, 1});

    auto& runner = runtime.CreateObject("Runner");
    auto& circler = runner.AddComponent<Circler>();
    circler.center = {0, 0.4f, 0};
    circler.radius = 2.5f;
    auto& runnerMesh = runner.AddComponent<MeshRenderer>();
    runnerMesh.SetMesh(PrimitiveType::Sphere);
    runner.GetTransform().SetLocalScale({0.4f, 0.4f, 0.4f});
    runnerMesh.GetMaterial().color = {0.2f, 0.9f, 0.9f, 1};
    auto& trail = runner.AddComponent<TrailRenderer>();
    trail.time = 0.6f;
    trail.startWidth = 0.35f;
    trail.startColor = {0.3f, 1.0f, 1.0f, 0.9f};
    trail.endColor = {0.3f, 1.0f, 1.0f, 0};

    auto& sparks = runtime.CreateObject("Sparks");
    sparks.GetTransform().SetPosition({-2, 0.2f, -1});
    sparks.GetTransform().SetRotation(Quat::Euler(-90, 0, 0));  // the cone points up
    auto& ps = sparks.AddComponent<ParticleSystem>();
    ps.startLifetime = FloatRange(0.6f, 1.2f);
    ps.startSpeed = FloatRange(2, 4);
    ps.startSize = FloatRange(0.15f, 0.35f);
    ps.startColor = {1.0f, 0.7f, 0.2f, 1};
    ps.endColor = Color{1.0f, 0.2f, 0.1f, 0};
    ps.gravityModifier = 0.4f;
    ps.rateOverTime = 60;
    ps.bursts = {ParticleBurst{0, 40, 1, 0.01f}};
    ps.shapeRadius = 0.2f;
    ps.simulationSpace = ParticleSimulationSpace::World;

    auto& cameraObject = runtime.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.backgroundColor = {0.17f, 0.2f, 0.27f, 1};
    cameraObject.AddComponent<CameraBrain>();
    auto& rig = runtime.CreateObject("Main Virtual Camera");
    auto& v = rig.AddComponent<VirtualCamera>();
    v.follow = &hero.GetTransform();
    v.lookAt = &hero.GetTransform();
    v.followOffset = {0, 9, -9};
    rig.AddComponent<CameraNoise>().SetAmplitudeGain(0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(
            stderr,
            "usage: render_smoke OUT.png [--frames N] [--size WxH] [--debug] [--desktop-gl]\n");
        return 2;
    }
    std::string out = argv[1];
    int frames = 30;
    SdlPlatformOptions options;
    options.width = 1280;
    options.height = 720;
    options.vsync = false;
    bool debug = false;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--size" && i + 1 < argc &&
                   std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) == 2) {
        } else if (arg == "--debug") {
            debug = true;
        } else if (arg == "--desktop-gl") {
            options.desktopGl = true;
        } else {
            std::fprintf(stderr, "render_smoke: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    try {
        auto platform = std::make_unique<SdlPlatform>(options);
        SdlPlatform& sdl = *platform;
        Runtime runtime(std::move(platform));
        sdl.SyncScreen();
        Time::SetTargetFrameRate(60);
        BuildScene(runtime);
        if (debug) {
            DebugDraw& draw = DebugDraw::Get();
            draw.SetEnabled(true);
            auto sub = draw.Collect.Subscribe([](DebugDraw& d) {
                d.Capsule({0, 0.5f, 0}, {0, 1.5f, 0}, 0.55f, {0.2f, 1, 0.2f, 1});
                d.Box({3, 0.75f, 3}, {0.8f, 0.8f, 0.8f}, Quat::Euler(0, 30, 0), {0.2f, 1, 0.2f, 1});
                d.Sphere({2, 0.5f, -1}, 0.55f, {1, 1, 0.2f, 1});
            });
            runtime.RunFrames(frames);
        } else {
            runtime.RunFrames(frames);
        }
        sdl.SaveScreenshot(out);
        const auto& stats = sdl.Renderer().LastStats();
        std::printf("%s: %dx%d, %s; meshes %d, particles %d, trail points %d, debug lines %d\n",
                    out.c_str(), sdl.DrawableWidth(), sdl.DrawableHeight(),
                    sdl.GraphicsDescription().c_str(), stats.meshes, stats.particles,
                    stats.trailPoints, stats.debugLines);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "render_smoke: %s\n", e.what());
        return 1;
    }
    return 0;
}
