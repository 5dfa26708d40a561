#include "src/debug/DebugOptions.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/debug/DebugConsole.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/ProjectInitializer.h"
#include "src/data/CurrencyModel.h"
#include "src/data/PlayerModel.h"
#include "src/data/PreferencesStore.h"
#include "src/data/SaveUtils.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/home/HomeManager.h"
#include "src/home/SagaMapController.h"
#include "src/input/SingleJoystick.h"
#include "src/toolbox/CollectionPools.h"
#include "src/toolbox/Lifecycle.h"
#include "src/toolbox/SceneSearch.h"

namespace Rollshot::Debug {

namespace {

constexpr const char* kConsoleName = "DebugOptions";

template <typename T>
T* FromInjector() {
    return Composition::InjectionContainer::Instance().Injector().Get<T>();
}

// An action made for another scene finds nothing to act on: it says so once and does nothing.
template <typename T>
T* Require(const char* what, const char* action) {
    T* found = FromInjector<T>();
    if (!found) {
        Engine::Log::Info("{}: no {} in this scene", action, what);
    }
    return found;
}

void RegisterWithConsole(DebugOptions& o) {
    Engine::DebugOptionsContainer& c = Engine::DebugConsole::Instance().Register(kConsoleName);
    c.Int(
        "Currency", "Coins", [&o] { return o.Coins(); }, [&o](int v) { o.SetCoins(v); });
    c.Int(
        "Stages", "StageIndex", [&o] { return o.StageIndex; }, [&o](int v) { o.StageIndex = v; },
        std::pair{0, 100});
    c.Action("Stages", "ApplyStage", [&o] { o.ApplyStage(); });
    c.Action("Stages", "KillAllEnemies", [&o] { o.KillAllEnemies(); });
    c.Action("Stages", "CompleteRoom", [&o] { o.CompleteRoom(); });
    c.Bool(
        "Direction Snap", "DirectionSnap", [&o] { return o.DirectionSnap; },
        [&o](bool v) { o.DirectionSnap = v; });
    c.Action("Direction Snap", "ApplyDirectionSnap", [&o] { o.ApplyDirectionSnap(); });
    c.Float(
        "Joystick", "InnerDeadZone", [&o] { return o.InnerDeadZone; },
        [&o](float v) { o.InnerDeadZone = v; }, std::pair{0.0f, 300.0f});
    c.Float(
        "Joystick", "OuterDeadZone", [&o] { return o.OuterDeadZone; },
        [&o](float v) { o.OuterDeadZone = v; }, std::pair{0.0f, 300.0f});
    c.Float(
        "Joystick", "MaxDistance", [&o] { return o.MaxDistance; },
        [&o](float v) { o.MaxDistance = v; }, std::pair{0.0f, 300.0f});
    c.Action("Joystick", "ApplyJoystick", [&o] { o.ApplyJoystick(); });
    c.Action("Save", "ClearSave", [&o] { o.ClearSave(); });
}

}  // namespace

void DebugOptions::OnStartup() {
    _current = std::make_unique<DebugOptions>();
    RegisterWithConsole(*_current);
}

void DebugOptions::Reset() {
    Engine::DebugConsole::Instance().Remove(kConsoleName);
    _current.reset();
}

void DebugOptions::OnPropertyChanged(const std::string& propertyName) {
    PropertyChanged.Raise(*this, propertyName);
    StandardPropertyChanged.Raise(PropertyChangedEventArgs{propertyName});
}

int DebugOptions::Coins() const {
    auto* wallet = FromInjector<Data::CurrencyModel>();
    return wallet ? static_cast<int>(std::trunc(wallet->GetValue(CoinId))) : 0;
}

void DebugOptions::SetCoins(int value) {
    if (auto* wallet = Require<Data::CurrencyModel>("wallet", "Coins")) {
        wallet->ChangeCurrency(CoinId, static_cast<float>(value) - wallet->GetValue(CoinId));
    }
}

void DebugOptions::ApplyStage() {
    auto* player = Require<Data::PlayerModel>("player model", "ApplyStage");
    if (!player) {
        return;
    }
    for (int i = player->PlayerSave().TopStageIndex(); i < StageIndex; ++i) {
        player->IncrementTopStage();
    }
    if (auto* home = Toolbox::FindInLoadedScenes<Home::HomeManager>()) {
        home->RefreshHeroUnlocked();
    }
    if (auto* map = Toolbox::FindInLoadedScenes<Home::SagaMapController>()) {
        map->Clear();
        // Rebuilt once the cleared nodes are gone; the map may be gone by then too.
        Engine::Runtime* runtime = &Engine::Runtime::Instance();
        Toolbox::Lifecycle::OnNextFrame.SubscribeForever([runtime] {
            auto* player = Require<Data::PlayerModel>("player model", "ApplyStage");
            if (auto* rebuilt = Toolbox::FindInLoadedScenes<Home::SagaMapController>(*runtime);
                rebuilt && player) {
                rebuilt->Init(player->PlayerSave().TopStageIndex());
            }
        });
    }
}

void DebugOptions::KillAllEnemies() {
    auto* enemies = Require<Stage::EnemyManager>("enemy manager", "KillAllEnemies");
    if (!enemies) {
        return;
    }
    // A copy: each death takes the enemy out of the manager's list.
    auto copy = Toolbox::ListPool::Get<Stage::EnemyController*>(enemies->ActiveEnemies());
    for (Stage::EnemyController* enemy : *copy) {
        Combat::DamageInfo damage;
        damage.DamagePoints = enemy->Hp();
        enemy->ApplyDamage(static_cast<const Combat::DamageInfo*>(&damage));
    }
}

void DebugOptions::CompleteRoom() {
    KillAllEnemies();
    if (auto* room = Require<Stage::RoomManager>("room manager", "CompleteRoom")) {
        room->ForceComplete();
    }
}

void DebugOptions::ApplyDirectionSnap() {
    auto* hero = Toolbox::FindInLoadedScenes<Combat::HeroController>();
    if (!hero) {
        Engine::Log::Info("HeroController could not be found");
        return;
    }
    hero->SetCardinalSnap(DirectionSnap);
}

void DebugOptions::ApplyJoystick() {
    auto* joystick = Toolbox::FindInLoadedScenes<Input::SingleJoystick>();
    if (!joystick) {
        Engine::Log::Info("SingleJoystick could not be found");
        return;
    }
    joystick->Stick().Configure(InnerDeadZone, OuterDeadZone, MaxDistance);
}

void DebugOptions::ClearSave() {
    Data::SaveUtils::ClearSaveOnDisk();
    Data::PreferencesStore::Shared().DeleteAll();
    if (Engine::SceneObject* context =
            Composition::ProjectInitializer::Instance().ProjectContext()) {
        Engine::Runtime::Instance().Destroy(*context);
    }
    Toolbox::Lifecycle::OnNextFrame.SubscribeForever(
        [] { Engine::Runtime::Instance().LoadScene("HomeScene"); });
}

}  // namespace Rollshot::Debug
