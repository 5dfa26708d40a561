#include "src/gameplay/combat/CombatTypes.h"

#include "engine/core/Reflection.h"
#include "src/composition/InjectableTypes.h"
#include "src/gameplay/combat/DamageCollisionManager.h"
#include "src/gameplay/combat/HeroAimController.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/combat/HeroDetectionController.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/RangeController.h"
#include "src/gameplay/combat/ShockwaveUltimateController.h"
#include "src/gameplay/combat/ShockwaveVfxController.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/combat/WeaponData.h"
#include "src/gameplay/combat/WeaponHolderController.h"

namespace Rollshot::Combat {

void RegisterCombatTypes() {
    using Engine::ClassRegistry;
    using Rollshot::Composition::RegisterInjectable;

    ClassRegistry::Register<HeroData>();
    ClassRegistry::Register<WeaponData>();

    ClassRegistry::Register<DamageCollisionManager>();
    ClassRegistry::Register<HeroDetectionController>();
    ClassRegistry::Register<HeroAimController>();
    ClassRegistry::Register<ProjectileController>();
    ClassRegistry::Register<WeaponHolderController>();
    ClassRegistry::Register<RangeController>();
    RegisterInjectable<HeroController>();
    RegisterInjectable<WeaponController>();
    RegisterInjectable<ProjectileManager>();
    ClassRegistry::Register<ShockwaveVfxController>();
    RegisterInjectable<ShockwaveUltimateController>();
}

}  // namespace Rollshot::Combat
