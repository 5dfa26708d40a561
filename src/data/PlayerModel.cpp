/*
 * Changes the player record in memory and raises the change event after each change. A level or
 * selection equal to the stored one returns early without an event. After a load, a selected hero
 * that cannot be played is replaced through these same methods, so the repair is announced like an
 * ordinary change.
 */
#include "src/data/PlayerModel.h"

#include "engine/core/Log.h"

namespace Rollshot::Data {

void PlayerModel::IncrementTopStage() {
    _save.SetTopStageIndex(_save.TopStageIndex() + 1);
    _onChanged.Raise();
}

const IHeroSave* PlayerModel::GetHero(const std::string& id) const {
    auto it = _save.Heroes.find(id);
    return it == _save.Heroes.end() ? nullptr : &it->second;
}

HeroSave* PlayerModel::GetHeroSave(const std::string& heroUid, bool create) {
    if (auto it = _save.Heroes.find(heroUid); it != _save.Heroes.end()) {
        return &it->second;
    }
    if (!create) {
        return nullptr;
    }
    // The map inserts a default record, already at level 1. Its entries do not move when others
    // are added, so the returned pointer outlives later unlocks.
    HeroSave& hero = _save.Heroes[heroUid];
    _onChanged.Raise();
    return &hero;
}

void PlayerModel::SetHeroLevel(const std::string& heroUid, int level) {
    HeroSave* hero = GetHeroSave(heroUid, true);
    if (hero->Level() == level) {
        return;
    }
    hero->SetLevel(level);
    _onChanged.Raise();
}

void PlayerModel::ChangeSelectedHero(const std::string& heroUid) {
    if (_save.SelectedHero() == heroUid) {
        return;
    }
    _save.SetSelectedHero(heroUid);
    _onChanged.Raise();
}

// The stage start looks the selected hero up in the configuration and reads its level; a stored
// player that would fail there gets the hero a new player starts with.
void PlayerModel::OnLoaded() {
    std::optional<std::string> defaultHero = _heroes ? _heroes->DefaultHeroUid() : std::nullopt;
    if (!defaultHero) {
        return;
    }
    const std::optional<std::string>& selected = _save.SelectedHero();
    if (selected && GetHero(*selected) && _heroes->IsConfigured(*selected)) {
        return;
    }
    Engine::Log::Warning("Stored player has no playable selected hero ({}); selecting {}",
                         selected ? "\"" + *selected + "\"" : std::string("none"), *defaultHero);
    // A default hero that is already unlocked keeps its level; only a missing one is created at
    // level 1, before it is selected.
    if (!GetHero(*defaultHero)) {
        SetHeroLevel(*defaultHero, 1);
    }
    ChangeSelectedHero(*defaultHero);
}

}  // namespace Rollshot::Data
