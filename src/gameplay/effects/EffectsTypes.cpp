#include "src/gameplay/effects/EffectsTypes.h"

#include "engine/core/Reflection.h"
#include "src/composition/InjectableTypes.h"
#include "src/gameplay/effects/AutoRotate.h"
#include "src/gameplay/effects/CameraShakeData.h"
#include "src/gameplay/effects/CameraShakeManager.h"
#include "src/gameplay/effects/ResetTrail.h"
#include "src/gameplay/effects/VfxController.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/gameplay/effects/WorldTargetPin.h"

namespace Rollshot::Effects {

void RegisterEffectsTypes() {
    using Engine::ClassRegistry;
    using Rollshot::Composition::RegisterInjectable;

    ClassRegistry::Register<CameraShakeData>();
    ClassRegistry::Register<CameraShakeManager>();

    ClassRegistry::Register<VfxController>();
    ClassRegistry::Register<AutoRotate>();
    ClassRegistry::Register<ResetTrail>();
    ClassRegistry::Register<WorldTargetPin>();
    RegisterInjectable<VfxManager>();
}

}  // namespace Rollshot::Effects
