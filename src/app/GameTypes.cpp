#include "src/app/GameTypes.h"
#include "src/app/UiGalleryDriver.h"

#include "engine/core/Reflection.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Physics.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "src/audio/RegisterTypes.h"
#include "src/backend/BackendTypes.h"
#include "src/composition/Composition.h"
#include "src/composition/ProjectTypes.h"
#include "src/data/CurrencyData.h"
#include "src/data/SaveManager.h"
#include "src/gameplay/combat/HeroConfigData.h"
#include "src/gameplay/sandbox/GameplayTypes.h"
#include "src/gameplay/stage/StageTypes.h"
#include "src/gameplay/stage/behaviours/BehaviourTypes.h"
#include "src/gameplay/stage/flow/FlowTypes.h"
#include "src/home/RegisterTypes.h"
#include "src/input/InputTypes.h"
#include "src/ui/RegisterTypes.h"

namespace Rollshot::App {

void RegisterGameTypes() {
    Engine::RegisterPhysicsComponents();
    Engine::RegisterNavigationComponents();
    Engine::Render::RegisterTypes();
    Engine::UI::RegisterTypes();
    Rollshot::Input::RegisterTypes();
    Rollshot::Composition::RegisterTypes();
    Rollshot::Composition::RegisterProjectTypes();
    Rollshot::Backend::RegisterTypes();
    Rollshot::Audio::RegisterTypes();
    Engine::ClassRegistry::Register<Rollshot::Data::SaveManager>();
    Engine::ClassRegistry::Register<Rollshot::Data::CurrencyData>();
    Engine::ClassRegistry::Register<Rollshot::Combat::HeroConfigData>();
    Rollshot::Sandbox::RegisterTypes();
    Rollshot::Stage::RegisterStageTypes();
    Rollshot::UI::RegisterTypes();
    Engine::ClassRegistry::Register<UiGalleryDriver>();
    Engine::ClassRegistry::Register<UiGalleryToast>();
    Rollshot::Stage::RegisterBehaviourTypes();
    Rollshot::Stage::RegisterFlowTypes();
    Rollshot::Home::RegisterHomeTypes();
}

}  // namespace Rollshot::App
