/*
 * Registers the classes of the stage run in one call, so that content naming them can be loaded.
 * Data assets come first, then the components of rooms, enemies and pick-ups, then the navigation
 * components they depend on. Classes the injector must also know go through RegisterInjectable,
 * the rest straight to the ClassRegistry. A new stage class that content names needs its own line
 * here.
 */
#include "src/gameplay/stage/StageTypes.h"

#include "engine/core/Reflection.h"
#include "engine/navigation/Navigation.h"
#include "src/composition/InjectableTypes.h"
#include "src/data/CurrencyData.h"
#include "src/gameplay/stage/ChaseTarget.h"
#include "src/gameplay/stage/CoverSpotController.h"
#include "src/gameplay/stage/CurrencyPickUpCommand.h"
#include "src/gameplay/stage/CurrencyPickUpData.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyData.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/EnemySpawnPoint.h"
#include "src/gameplay/stage/PickUpController.h"
#include "src/gameplay/stage/PickUpManager.h"
#include "src/gameplay/stage/PickUpRangeController.h"
#include "src/gameplay/stage/RoomController.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/RoomTestContext.h"
#include "src/gameplay/stage/RoomTestDriver.h"
#include "src/gameplay/stage/StageConfigData.h"
#include "src/gameplay/stage/StageData.h"
#include "src/gameplay/stage/TutorialData.h"
#include "src/gameplay/stage/WaveController.h"
#include "src/gameplay/stage/views/EnemyViewController.h"
#include "src/gameplay/stage/views/HeroViewController.h"
#include "src/gameplay/stage/views/WeaponViewController.h"

namespace Rollshot::Stage {

void RegisterStageTypes() {
    using Engine::ClassRegistry;
    using Rollshot::Composition::RegisterInjectable;

    // The data assets, which hold authored values. StageData's codec reads references to
    // RoomController, which is registered further down, so the whole function should have run
    // before any stage is loaded.
    ClassRegistry::Register<StageData>();
    ClassRegistry::Register<StageConfigData>();
    ClassRegistry::Register<EnemyData>();
    ClassRegistry::Register<TutorialData>();
    ClassRegistry::Register<TutorialConfigData>();
    ClassRegistry::Register<CurrencyPickUpData>();
    ClassRegistry::Register<Rollshot::Data::CurrencyData>();  // what coins credit

    // Components that content places in rooms and on units. They take the plain route, which makes
    // them known to the loader but not to the injector.
    ClassRegistry::Register<RoomController>();
    ClassRegistry::Register<WaveController>();
    ClassRegistry::Register<EnemySpawnPoint>();
    ClassRegistry::Register<CoverSpotController>();
    ClassRegistry::Register<EnemyController>();
    ClassRegistry::Register<PickUpController>();
    ClassRegistry::Register<PickUpRangeController>();
    ClassRegistry::Register<ChaseTarget>();
    // RegisterInjectable stands in for the plain Register call here, so these classes need no
    // second line of their own.
    RegisterInjectable<RoomManager>();
    RegisterInjectable<EnemyManager>();
    RegisterInjectable<PickUpManager>();
    RegisterInjectable<CurrencyPickUpCommand>();
    RegisterInjectable<RoomTestContext>();
    RegisterInjectable<RoomTestDriver>();
    RegisterInjectable<HeroViewController>();
    // Back to plain registration: of the view classes, just the hero's goes through the injector's
    // route.
    ClassRegistry::Register<EnemyViewController>();
    ClassRegistry::Register<WeaponViewController>();
    Engine::RegisterNavigationComponents();  // the rooms' mesh and the enemies' agents
}

}  // namespace Rollshot::Stage
