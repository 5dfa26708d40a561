#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "src/data/IHeroRoster.h"

namespace Gameplay {
class HeroData;
}

namespace Project {

// The heroes that exist, in authored order, and the one a new player starts with.
class HeroConfigData : public Engine::DataAsset, public IHeroRoster {
public:
    static void DeclareFields(Engine::FieldTable<HeroConfigData>& f);

    const std::vector<Gameplay::HeroData*>& Heroes() const { return heroes; }
    const Gameplay::HeroData* DefaultHero() const { return _defaultHero; }
    // The first hero whose Uid is `id`, or null.
    const Gameplay::HeroData* GetHero(const std::string& id) const;

    std::optional<std::string> DefaultHeroUid() const override;
    bool IsConfigured(const std::string& heroUid) const override { return GetHero(heroUid); }

    std::vector<Gameplay::HeroData*> heroes;

private:
    Gameplay::HeroData* _defaultHero = nullptr;
};

}  // namespace Project
