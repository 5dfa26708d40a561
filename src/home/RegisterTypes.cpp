/*
 * Makes the home types known by two routes: RegisterInjectable for the context, the manager and
 * other types that work with the injector, and the plain ClassRegistry for the rest.
 */
#include "src/home/RegisterTypes.h"

#include "src/composition/InjectableTypes.h"
#include "src/home/HeroModelViewer.h"
#include "src/home/HeroPreviewController.h"
#include "src/home/HeroSelectorScreen.h"
#include "src/home/HeroStatController.h"
#include "src/home/HeroUnlockedScreen.h"
#include "src/home/HomeContext.h"
#include "src/home/HomeCurrencyScreen.h"
#include "src/home/HomeManager.h"
#include "src/home/HomeScreen.h"
#include "src/home/SagaMapController.h"
#include "src/home/SagaMapNodeController.h"
#include "src/home/SettingsScreen.h"
#include "src/home/UpgradeBadgeController.h"

namespace Rollshot::Home {

// A new home type needs a line here. One with DeclareInjections goes in the first group, like
// HomeScreen; one with only DeclareFields goes in the second, like SettingsScreen.
void RegisterHomeTypes() {
    using Rollshot::Composition::RegisterInjectable;
    RegisterInjectable<HomeContext>();
    RegisterInjectable<HomeManager>();
    RegisterInjectable<HomeScreen>();
    RegisterInjectable<HomeCurrencyScreen>();
    RegisterInjectable<HeroSelectorScreen>();
    RegisterInjectable<UpgradeBadgeController>();
    RegisterInjectable<HeroModelViewer>();
    // The unlock screen, the map and its nodes declare no injections; their data arrives through
    // parameters or Init.
    Engine::ClassRegistry::Register<HeroUnlockedScreen>();
    Engine::ClassRegistry::Register<HeroStatController>();
    Engine::ClassRegistry::Register<HeroPreviewController>();
    Engine::ClassRegistry::Register<SagaMapController>();
    Engine::ClassRegistry::Register<SagaMapNodeController>();
    Engine::ClassRegistry::Register<SettingsScreen>();
}

}  // namespace Rollshot::Home
