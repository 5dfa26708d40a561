#pragma once

#include <map>
#include <optional>
#include <string>

#include "src/data/HeroSave.h"
#include "src/data/Save.h"

namespace Rollshot::Data {

// Read-only view of the player's progress.
class IPlayerSave {
public:
    virtual ~IPlayerSave() = default;
    virtual int TopStageIndex() const = 0;
    virtual const std::optional<std::string>& SelectedHero() const = 0;
};

// The player's progress as stored in "player": {"TopStageIndex":n,"Heroes":{id:{"Level":n}},
// "SelectedHero":id or null}.
class PlayerSave final : public Rollshot::Data::Save, public IPlayerSave {
public:
    // A new player's record: stage 0, no heroes, none selected.
    static PlayerSave Default() { return PlayerSave(); }

    int TopStageIndex() const override { return _topStageIndex; }
    void SetTopStageIndex(int index) { _topStageIndex = index; }
    const std::optional<std::string>& SelectedHero() const override { return _selectedHero; }
    void SetSelectedHero(std::optional<std::string> heroId) { _selectedHero = std::move(heroId); }

    // One entry per unlocked hero, by hero id.
    std::map<std::string, HeroSave> Heroes;

protected:
    void WriteMembers(Rollshot::Data::SaveJson& object) const override;
    void ReadMembers(const nlohmann::json& object) override;

private:
    PlayerSave() = default;

    int _topStageIndex = 0;
    std::optional<std::string> _selectedHero;
};

}  // namespace Rollshot::Data
