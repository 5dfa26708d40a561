#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "src/data/IHeroRoster.h"
#include "src/gameplay/combat/HeroData.h"

namespace Rollshot::Combat {

// The heroes that exist, in authored order, and the one a new player starts with.
class HeroConfigData : public Engine::DataAsset, public Data::IHeroRoster {
public:
    static void DeclareFields(Engine::FieldTable<HeroConfigData>& f);

    const std::vector<HeroData*>& Heroes() const { return heroes; }
    const HeroData* DefaultHero() const { return _defaultHero; }
    // The first hero whose Uid is `id`, or null.
    const HeroData* GetHero(const std::string& id) const;

    std::optional<std::string> DefaultHeroUid() const override;
    bool IsConfigured(const std::string& heroUid) const override { return GetHero(heroUid); }

    std::vector<HeroData*> heroes;

private:
    HeroData* _defaultHero = nullptr;
};

}  // namespace Rollshot::Combat
