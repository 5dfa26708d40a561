#include "src/gameplay/stage/StageTypes.h"

#include "engine/core/Reflection.h"
#include "src/composition/InjectableTypes.h"
#include "src/gameplay/stage/AutoRotate.h"
#include "src/gameplay/stage/CameraShakeData.h"
#include "src/gameplay/stage/CameraShakeManager.h"
#include "src/gameplay/stage/ResetTrail.h"
#include "src/gameplay/stage/VfxController.h"
#include "src/gameplay/stage/VfxManager.h"
#include "src/gameplay/stage/WorldTargetPin.h"

namespace Gameplay {

void RegisterStageTypes() {
    using Engine::ClassRegistry;
    using Teskor::Injection::RegisterInjectable;

    ClassRegistry::Register<CameraShakeData>();
    ClassRegistry::Register<CameraShakeManager>();

    ClassRegistry::Register<VfxController>();
    ClassRegistry::Register<AutoRotate>();
    ClassRegistry::Register<ResetTrail>();
    ClassRegistry::Register<WorldTargetPin>();
    RegisterInjectable<VfxManager>();
}

}  // namespace Gameplay
