#pragma once

#include <string>

#include "src/data/IHeroRoster.h"
#include "src/data/ISavable.h"
#include "src/data/PlayerSave.h"

namespace Rollshot::Data {

// The player's progress: the top stage, each unlocked hero's level and the selected hero. It only
// stores; its callers decide.
class PlayerModel final : public Rollshot::Data::ISavable {
public:
    // With the heroes that exist (the HeroConfigData), a loaded player that could not start a
    // stage (no selected hero, or one that is not unlocked or not configured) gets the default
    // hero unlocked and selected.
    explicit PlayerModel(const IHeroRoster* heroes = nullptr) : _heroes(heroes) {}
    PlayerModel(const PlayerModel&) = delete;
    PlayerModel& operator=(const PlayerModel&) = delete;

    Engine::Event<>& OnChanged() override { return _onChanged; }
    ::Rollshot::Data::Save& Save() override { return _save; }
    void OnLoaded() override;

    // No stored progress was found at start-up. Not saved.
    bool IsNewPlayer() const { return _isNewPlayer; }
    void SetIsNewPlayer(bool isNewPlayer) { _isNewPlayer = isNewPlayer; }

    const IPlayerSave& PlayerSave() const { return _save; }

    void IncrementTopStage();
    // The hero's record, or null when it is not unlocked. Never creates one.
    const IHeroSave* GetHero(const std::string& id) const;
    // Unlocks the hero at level 1 when needed (one OnChanged), then sets the level (another
    // OnChanged when it differs).
    void SetHeroLevel(const std::string& heroUid, int level);
    void ChangeSelectedHero(const std::string& heroUid);

private:
    HeroSave* GetHeroSave(const std::string& heroUid, bool create);

    ::Rollshot::Data::PlayerSave _save = ::Rollshot::Data::PlayerSave::Default();
    const IHeroRoster* _heroes;
    bool _isNewPlayer = false;
    Engine::Event<> _onChanged;
};

}  // namespace Rollshot::Data
