/*
 * Writes and reads the members of the player record. Reading fills local variables that start from
 * the present values and assigns them only after every stored member was converted, so a throw
 * from one of the readers leaves the record as it was.
 */
#include "src/data/PlayerSave.h"

namespace Rollshot::Data {

using namespace Rollshot::Data;

void PlayerSave::WriteMembers(SaveJson& object) const {
    object["TopStageIndex"] = _topStageIndex;
    SaveJson heroes = SaveJson::object();
    for (const auto& [id, hero] : Heroes) {
        heroes[id] = hero.ToJson();
    }
    object["Heroes"] = std::move(heroes);
    object["SelectedHero"] = _selectedHero ? SaveJson(*_selectedHero) : SaveJson(nullptr);
}

void PlayerSave::ReadMembers(const nlohmann::json& object) {
    int topStageIndex = _topStageIndex;
    if (auto it = object.find("TopStageIndex"); it != object.end()) {
        topStageIndex = SaveValue::ReadInt32(*it, "TopStageIndex");
    }
    // Stays empty when the text has no "Heroes", which keeps the present map; a stored {} gives an
    // empty map that replaces it.
    std::optional<std::map<std::string, HeroSave>> heroes;
    if (auto it = object.find("Heroes"); it != object.end()) {
        heroes.emplace();
        for (const auto& [id, hero] : SaveValue::ReadObject(*it, "Heroes").items()) {
            heroes->emplace(id, HeroSave::FromJson(hero, SaveValue::Member("Heroes", id)));
        }
    }
    std::optional<std::string> selectedHero = _selectedHero;
    if (auto it = object.find("SelectedHero"); it != object.end()) {
        // A stored null clears the selection, while a missing member keeps it.
        if (it->is_null()) {
            selectedHero.reset();
        } else {
            selectedHero = SaveValue::ReadString(*it, "SelectedHero");
        }
    }

    _topStageIndex = topStageIndex;
    if (heroes) {
        Heroes = std::move(*heroes);
    }
    _selectedHero = std::move(selectedHero);
}

}  // namespace Rollshot::Data
