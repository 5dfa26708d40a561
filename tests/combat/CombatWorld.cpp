/*
 * Builds the world the combat tests run in: a headless runtime with fixed time steps, zero
 * gravity, a temporary asset folder and the shared services, all wired through the injector. Tests
 * write JSON with Write, turn it into live objects with Spawn and step time with Frames. Types
 * have to be registered and the asset database installed before content is loaded.
 */
#include "tests/combat/CombatWorld.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "src/app/GameTypes.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/Startup.h"
#include "src/gameplay/combat/DamageCollisionManager.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/toolbox/RoutineRunner.h"
#include "tests/combat/CombatTestUnits.h"
#include "tests/support/Content.h"

namespace CombatTest {

void RegisterEverything() {
    Rollshot::App::RegisterGameTypes();
    Engine::ClassRegistry::Register<TestTeam>();
}

CombatWorld::CombatWorld(double frameDelta)
    : runtime(std::make_unique<Engine::FixedStepPlatform>(frameDelta)) {
    RegisterEverything();
    Rollshot::Composition::Startup::Install(runtime);
    assets = &Engine::AssetDatabase::Install(runtime, dir.Path() / "assets");
    Engine::Physics::Instance().SetCollisionMatrix(Testing::GameCollisionMatrix());
    Engine::Physics::Instance().SetGravity(Engine::Vec3::Zero());

    Engine::SceneObject& services = runtime.CreateObject("Services");
    runner = &services.AddComponent<Rollshot::Toolbox::RoutineRunner>();
    damage = &services.AddComponent<Rollshot::Combat::DamageCollisionManager>();
    damage->SetLayerMasks(Engine::Layers::Mask({"HitTarget", "Wall"}));
    // Bound before the two managers below are instantiated, since the injector can only hand out
    // what is already bound; the effects manager is likewise bound before the projectile manager
    // is made.
    Injector().Bind(runner);
    Injector().Bind(damage);
    vfx = Injector().Instantiate<Rollshot::Effects::VfxManager>();
    Injector().Bind(vfx.get());
    projectiles = Injector().Instantiate<Rollshot::Combat::ProjectileManager>();
    Injector().Bind(projectiles.get());
    // The services start (their physics-step callbacks run from the next frame on).
    runtime.Frame();
}

CombatWorld::~CombatWorld() {
    // The injector belongs to a shared container, while these two managers are owned by this
    // world's shared pointers, so their raw-pointer bindings are removed before the members go.
    Injector().Unbind(projectiles.get());
    Injector().Unbind(vfx.get());
}

Rollshot::Composition::Injector& CombatWorld::Injector() {
    return Rollshot::Composition::InjectionContainer::Instance().Injector();
}

void CombatWorld::Write(const std::string& path, const std::string& json) {
    std::filesystem::path file = dir.Path() / "assets" / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // test loads it; an existing file is replaced.
    std::ofstream(file) << json;
}

Engine::SceneObject& CombatWorld::Spawn(const std::string& templatePath, Engine::Vec3 position) {
    Engine::SceneObject& copy = runtime.Instantiate(assets->LoadTemplate(templatePath));
    copy.GetTransform().SetPosition(position);
    return copy;
}

}  // namespace CombatTest
