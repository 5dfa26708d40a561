#include "src/ui/RegisterTypes.h"

#include "engine/core/Reflection.h"
#include "src/composition/InjectableTypes.h"
#include "src/ui/AmmoIcon.h"
#include "src/ui/CurrencyBar.h"
#include "src/ui/DamageVignetteScreen.h"
#include "src/ui/DooberElement.h"
#include "src/ui/DooberPanel.h"
#include "src/ui/EnemyHealthScreen.h"
#include "src/ui/HealthBar.h"
#include "src/ui/HealthSliderBar.h"
#include "src/ui/HeartIcon.h"
#include "src/ui/HeroStatusScreen.h"
#include "src/ui/MessageItemController.h"
#include "src/ui/NonDrawingGraphic.h"
#include "src/ui/PauseScreen.h"
#include "src/ui/PraiseMessageScreen.h"
#include "src/ui/RandomTextData.h"
#include "src/ui/ReverseContentSizeFitter.h"
#include "src/ui/RoomTestScreens.h"
#include "src/ui/RotateOverTime.h"
#include "src/ui/StageCompleteScreen.h"
#include "src/ui/TutorialScreen.h"
#include "src/ui/UIFlip.h"
#include "src/ui/UIRotate.h"
#include "src/ui/UIScreenAnimation.h"
#include "src/ui/UISettingsData.h"
#include "src/ui/WeaponAmmoBar.h"
#include "src/ui/WeaponReloadBar.h"

namespace Rollshot::UI {

void RegisterTypes() {
    Engine::ClassRegistry::Register<UISettingsData>();
    Engine::ClassRegistry::Register<UIScreenAnimation>();
    Engine::ClassRegistry::Register<UIRotate>();
    Engine::ClassRegistry::Register<UIFlip>();
    Engine::ClassRegistry::Register<ReverseContentSizeFitter>();
    Engine::ClassRegistry::Register<RotateOverTime>();
    Engine::ClassRegistry::Register<NonDrawingGraphic>();

    // The gameplay scene's screens and the pieces of its heads-up display.
    using Rollshot::Composition::RegisterInjectable;
    Engine::ClassRegistry::Register<RandomTextData>();
    Engine::ClassRegistry::Register<CurrencyBar>();
    Engine::ClassRegistry::Register<HeartIcon>();
    Engine::ClassRegistry::Register<AmmoIcon>();
    Engine::ClassRegistry::Register<HealthSliderBar>();
    Engine::ClassRegistry::Register<MessageItemController>();
    RegisterInjectable<HealthBar>();
    RegisterInjectable<WeaponAmmoBar>();
    RegisterInjectable<WeaponReloadBar>();
    RegisterInjectable<HeroStatusScreen>();
    RegisterInjectable<EnemyHealthScreen>();
    RegisterInjectable<DamageVignetteScreen>();
    Engine::ClassRegistry::Register<PraiseMessageScreen>();
    Engine::ClassRegistry::Register<PauseScreen>();
    Engine::ClassRegistry::Register<RoomCompleteScreen>();
    RegisterInjectable<StageCompleteScreen>();
    RegisterInjectable<GameOverScreen>();
    Engine::ClassRegistry::Register<TutorialScreen>();
    RegisterInjectable<RoomTestScreens>();
    Engine::ClassRegistry::Register<DooberElement>();
    Engine::ClassRegistry::Register<DooberPanel>();
}

}  // namespace Rollshot::UI
