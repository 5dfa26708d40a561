/*
 * Brings up the run-long services in a fixed order: checks the authored references, loads the
 * player and then the wallet through the save manager, and only then binds them, so whoever
 * receives a model gets one whose load has already been requested. The context owns both models
 * and binds raw pointers to them.
 */
#include "src/composition/ProjectContext.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "src/backend/LantrelWrapper.h"
#include "src/data/CurrencyModel.h"
#include "src/data/FileReadWriter.h"
#include "src/data/PlayerModel.h"
#include "src/data/SaveManager.h"
#include "src/gameplay/combat/HeroConfigData.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/toolbox/RoutineRunner.h"

namespace Rollshot::Composition {

void ProjectContext::DeclareFields(Engine::FieldTable<ProjectContext>& f) {
    f.Field("saveManager", &ProjectContext::saveManager);
    f.Field("heroConfigData", &ProjectContext::heroConfigData);
    f.Field("lantrelWrapper", &ProjectContext::lantrelWrapper);
}

ProjectContext::ProjectContext() = default;
// Defined here, where both model types are complete; the header only forward-declares them, and
// unique_ptr needs the full type to delete its object.
ProjectContext::~ProjectContext() = default;

void ProjectContext::OnInjectStart() {
    using Rollshot::Data::CurrencyModel;
    using Rollshot::Data::FileReadWriter;
    using Rollshot::Data::PlayerModel;
    // Runs before any side effect. The first missing reference in this order is named: with the
    // last two null, the message is "ProjectContext: heroConfigData is not set".
    for (auto [missing, name] : {std::pair{saveManager == nullptr, "saveManager"},
                                 std::pair{heroConfigData == nullptr, "heroConfigData"},
                                 std::pair{lantrelWrapper == nullptr, "lantrelWrapper"}}) {
        if (missing) {
            throw std::runtime_error(std::string("ProjectContext: ") + name + " is not set");
        }
    }
    // Must follow the null checks, and must come before the load, whose callback dereferences the
    // default hero without a check.
    if (!heroConfigData->DefaultHero()) {
        throw std::runtime_error("ProjectContext: heroConfigData has no DefaultHero");
    }

    Engine::Time::SetTargetFrameRate(TargetFrameRate);
    Engine::Log::Info("Start-up: target of {} frames per second", TargetFrameRate);

    _playerModel = std::make_unique<PlayerModel>(heroConfigData);
    saveManager->TryLoad(
        *_playerModel,
        [this](bool found) {
            if (found) {
                return;
            }
            const std::string& hero = heroConfigData->DefaultHero()->Uid();
            _playerModel->SetIsNewPlayer(true);
            _playerModel->SetHeroLevel(hero, 1);
            _playerModel->ChangeSelectedHero(hero);
        },
        std::make_unique<FileReadWriter>("player"));
    // Reads the flag that the callback sets, so this has to stay after TryLoad.
    if (_playerModel->IsNewPlayer()) {
        Engine::Log::Info("Start-up: no saved player; a new player starts with the default hero");
    } else {
        Engine::Log::Info("Start-up: player loaded");
    }

    _currencyModel = std::make_unique<CurrencyModel>();
    // No callback is needed: a wallet starts as an empty map, and an unknown id reads as 0.
    saveManager->TryLoad(*_currencyModel, nullptr, std::make_unique<FileReadWriter>("currencies"));
    Engine::Log::Info("Start-up: wallet loaded");

    InjectAndBind<PlayerModel>(_playerModel.get());
    InjectAndBind<CurrencyModel>(_currencyModel.get());

    Engine::SceneObject& runnerObject = GetSceneObject().CreateChild("RoutineRunner");
    auto& runner = runnerObject.AddComponent<Rollshot::Toolbox::RoutineRunner>();
    InjectAndBind<Rollshot::Toolbox::RoutineRunner>(&runner);

    InstantiateAndBind<Rollshot::Stage::GameInfo>();

    // One wrapper object is bound under three interfaces, so their users share its state.
    Bind<Rollshot::Backend::IAnalyticsManager>(lantrelWrapper);
    Bind<Rollshot::Backend::ITermsOfService>(lantrelWrapper);
    Bind<Rollshot::Backend::ICorvash>(lantrelWrapper);
    Engine::Log::Info("Start-up: project services bound");
}

}  // namespace Rollshot::Composition
