/*
 * Answers hero lookups by a linear search over the authored list and hands out the default hero's
 * id as an optional copy, empty when no default is set.
 */
#include "src/data/HeroConfigData.h"

#include "src/gameplay/combat/HeroData.h"

namespace Project {

void HeroConfigData::DeclareFields(Engine::FieldTable<HeroConfigData>& f) {
    f.Field("heroes", &HeroConfigData::heroes);
    f.Field("DefaultHero", &HeroConfigData::_defaultHero);
}

const Gameplay::HeroData* HeroConfigData::GetHero(const std::string& id) const {
    for (const Gameplay::HeroData* hero : heroes) {
        // Null entries are skipped; with duplicate ids, the earlier one wins.
        if (hero && hero->Uid() == id) {
            return hero;
        }
    }
    return nullptr;
}

std::optional<std::string> HeroConfigData::DefaultHeroUid() const {
    if (!_defaultHero) {
        return std::nullopt;
    }
    return _defaultHero->Uid();
}

}  // namespace Project
