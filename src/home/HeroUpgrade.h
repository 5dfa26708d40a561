#pragma once

namespace Rollshot::Combat {
class HeroData;
}

namespace Rollshot::Home {

// The hero economy as the selector and the badges show it.
struct HeroUpgrade {
    // Coins (of the hero's LevelUpCostCurrency) to go from `level` to `level` + 1: the hero's
    // cost progression at `level`, cut down to a multiple of 10.
    static int LevelUpCost(const Rollshot::Combat::HeroData& hero, int level);
    // The attack power shown for a hero at `level`.
    static int ShownAttackPower(const Rollshot::Combat::HeroData& hero, int level);
    // What the next level adds to the shown attack power: the difference the player will see,
    // not the progression's next term (which runs one factor of Coeff ahead of the real gain).
    static int ShownAttackPowerGain(const Rollshot::Combat::HeroData& hero, int level);
};

}  // namespace Rollshot::Home
