#include "src/gameplay/sandbox/GameplayTypes.h"

#include "engine/navigation/Navigation.h"
#include "src/audio/RegisterTypes.h"
#include "src/composition/InjectableTypes.h"
#include "src/gameplay/combat/CombatTypes.h"
#include "src/gameplay/sandbox/SandboxContext.h"
#include "src/gameplay/sandbox/SandboxDummy.h"
#include "src/gameplay/sandbox/SandboxManager.h"
#include "src/gameplay/sandbox/SandboxSounds.h"
#include "src/gameplay/stage/StageTypes.h"

namespace Gameplay {

void RegisterSandboxTypes() {
    using Teskor::Injection::RegisterInjectable;
    RegisterInjectable<SandboxContext>();
    RegisterInjectable<SandboxManager>();
    Engine::ClassRegistry::Register<SandboxDummy>();
    Engine::ClassRegistry::Register<SandboxSounds>();
    Teskor::Audio::RegisterTypes();          // the sounds the sandbox plays
    Engine::RegisterNavigationComponents();  // and its navigation mesh
}

void RegisterTypes() {
    RegisterCombatTypes();
    RegisterStageTypes();
    RegisterSandboxTypes();
}

}  // namespace Gameplay
