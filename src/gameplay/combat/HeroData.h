#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "src/gameplay/combat/IncrementalProgressionData.h"
#include "src/toolbox/UniqueDataAsset.h"

namespace Rollshot::Data {
class CurrencyData;
}

namespace Rollshot::Combat {

class HeroController;
class WeaponData;

// One playable hero: what it looks like, what it carries and how it grows.
class HeroData : public Rollshot::Toolbox::UniqueDataAsset {
public:
    static void DeclareFields(Engine::FieldTable<HeroData>& f);

    // Base attack power plus the upgrades of every level below `level`.
    float GetAttackPower(int level) const;
    // The attack power gained on reaching level + 1 from `level`.
    float GetAttackPowerUpgrade(int level) const;

    std::string HeroName;
    HeroController* HeroPrefab = nullptr;
    const WeaponData* DefaultWeapon = nullptr;
    std::string Portrait;  // sprite name
    int UnlockStageIndex = 0;
    IncrementalProgressionData LevelUpCost;
    const Rollshot::Data::CurrencyData* LevelUpCostCurrency = nullptr;
    float BaseHp = 0;
    float BaseAttackPower = 0;
    IncrementalProgressionData attackPowerUpgrade;
};

}  // namespace Rollshot::Combat
