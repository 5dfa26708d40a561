#include "src/ui/RegisterTypes.h"

#include "engine/core/Reflection.h"
#include "src/ui/NonDrawingGraphic.h"
#include "src/ui/ReverseContentSizeFitter.h"
#include "src/ui/RotateOverTime.h"
#include "src/ui/UIFlip.h"
#include "src/ui/UIRotate.h"
#include "src/ui/UIScreenAnimation.h"
#include "src/ui/UISettingsData.h"

namespace Rollshot::UI {

void RegisterTypes() {
    Engine::ClassRegistry::Register<UISettingsData>();
    Engine::ClassRegistry::Register<UIScreenAnimation>();
    Engine::ClassRegistry::Register<UIRotate>();
    Engine::ClassRegistry::Register<UIFlip>();
    Engine::ClassRegistry::Register<ReverseContentSizeFitter>();
    Engine::ClassRegistry::Register<RotateOverTime>();
    Engine::ClassRegistry::Register<NonDrawingGraphic>();
}

}  // namespace Rollshot::UI
