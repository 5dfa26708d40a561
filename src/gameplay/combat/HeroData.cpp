#include "src/gameplay/combat/HeroData.h"

#include <cmath>

#include "src/data/CurrencyData.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/WeaponData.h"

namespace Rollshot::Combat {

void HeroData::DeclareFields(Engine::FieldTable<HeroData>& f) {
    f.Base<Rollshot::Toolbox::UniqueDataAsset>();
    f.Field("HeroName", &HeroData::HeroName);
    f.Field("HeroPrefab", &HeroData::HeroPrefab);
    f.Field("DefaultWeapon", &HeroData::DefaultWeapon);
    f.Field("Portrait", &HeroData::Portrait);
    f.Field("UnlockStageIndex", &HeroData::UnlockStageIndex).Min(0);
    f.Field("LevelUpCost", &HeroData::LevelUpCost);
    f.Field("LevelUpCostCurrency", &HeroData::LevelUpCostCurrency);
    f.Field("BaseHp", &HeroData::BaseHp).Above(0);
    f.Field("BaseAttackPower", &HeroData::BaseAttackPower).Min(0);
    f.Field("attackPowerUpgrade", &HeroData::attackPowerUpgrade);
}

float HeroData::GetAttackPowerUpgrade(int level) const {
    return attackPowerUpgrade.BaseValue *
           std::pow(attackPowerUpgrade.Coeff, static_cast<float>(level - 1));
}

float HeroData::GetAttackPower(int level) const {
    float result = BaseAttackPower;
    for (int i = 0; i < level; ++i) {
        result += GetAttackPowerUpgrade(i);
    }
    return result;
}

}  // namespace Rollshot::Combat
