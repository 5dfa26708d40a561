#include "src/gameplay/combat/HeroConfigData.h"

#include "src/gameplay/combat/HeroData.h"

namespace Rollshot::Combat {

void HeroConfigData::DeclareFields(Engine::FieldTable<HeroConfigData>& f) {
    f.Field("heroes", &HeroConfigData::heroes);
    f.Field("DefaultHero", &HeroConfigData::_defaultHero);
}

const HeroData* HeroConfigData::GetHero(const std::string& id) const {
    for (const HeroData* hero : heroes) {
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

}  // namespace Rollshot::Combat
