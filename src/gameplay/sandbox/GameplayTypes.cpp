#include "src/gameplay/sandbox/GameplayTypes.h"

#include "engine/navigation/Navigation.h"
#include "src/audio/RegisterTypes.h"
#include "src/composition/InjectableTypes.h"
#include "src/gameplay/combat/CombatTypes.h"
#include "src/gameplay/effects/EffectsTypes.h"
#include "src/gameplay/sandbox/SandboxContext.h"
#include "src/gameplay/sandbox/SandboxDummy.h"
#include "src/gameplay/sandbox/SandboxManager.h"
#include "src/gameplay/sandbox/SandboxProjectContext.h"
#include "src/gameplay/sandbox/SandboxSounds.h"
#include "src/gameplay/stage/StageTypes.h"

namespace Rollshot::Sandbox {

void RegisterSandboxTypes() {
    using Rollshot::Composition::RegisterInjectable;
    RegisterInjectable<SandboxProjectContext>();
    RegisterInjectable<SandboxContext>();
    RegisterInjectable<SandboxManager>();
    Engine::ClassRegistry::Register<SandboxDummy>();
    Engine::ClassRegistry::Register<SandboxSounds>();
    Rollshot::Audio::RegisterTypes();        // the sounds the sandbox plays
    Engine::RegisterNavigationComponents();  // and its navigation mesh
}

void RegisterTypes() {
    Combat::RegisterCombatTypes();
    Effects::RegisterEffectsTypes();
    Stage::RegisterStageTypes();  // the hero carries its pick-up range
    RegisterSandboxTypes();
}

}  // namespace Rollshot::Sandbox
