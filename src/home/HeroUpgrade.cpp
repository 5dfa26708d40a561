/*
 * Turns a hero's progression values into the whole numbers the player sees.
 */
#include "src/home/HeroUpgrade.h"

#include <cmath>

#include "src/gameplay/combat/HeroData.h"

namespace Rollshot::Home {

int HeroUpgrade::LevelUpCost(const Rollshot::Combat::HeroData& hero, int level) {
    const float value = hero.LevelUpCost.GetValue(static_cast<float>(level));
    // A value of 137 gives 13.7, floored to 13, then 130; a value from 0 up to 10 gives 0.
    return static_cast<int>(std::floor(value / 10.0f)) * 10;
}

int HeroUpgrade::ShownAttackPower(const Rollshot::Combat::HeroData& hero, int level) {
    return static_cast<int>(std::floor(hero.GetAttackPower(level)));
}

int HeroUpgrade::ShownAttackPowerGain(const Rollshot::Combat::HeroData& hero, int level) {
    // Each level is floored before subtracting: 10.6 to 12.2 shows 12 - 10 = 2, while flooring the
    // 1.6 gain would show 1.
    return ShownAttackPower(hero, level + 1) - ShownAttackPower(hero, level);
}

}  // namespace Rollshot::Home
