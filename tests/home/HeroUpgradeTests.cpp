#include <gtest/gtest.h>

#include "src/gameplay/combat/HeroData.h"
#include "src/home/HeroUpgrade.h"

using Rollshot::Combat::HeroData;
using Rollshot::Home::HeroUpgrade;

namespace {

// Attack power 10, upgrades of 2 x 1.5^(level - 1).
struct Hero : HeroData {
    Hero(float costBase, float costCoeff) {
        LevelUpCost = {costBase, costCoeff};
        BaseAttackPower = 10;
        attackPowerUpgrade = {2, 1.5f};
    }
};

TEST(HeroUpgradeTest, TheLevelUpCostIsTheProgressionCutDownToAMultipleOfTen) {
    struct Case {
        float base, coeff;
        int level, cost;
    } cases[] = {
        {100, 1.15f, 1, 110},  // 115
        {100, 1.15f, 2, 130},  // 132.25
        {100, 1.2f, 1, 120},  {100, 1.2f, 2, 140}, {100, 1.2f, 3, 170},
        {100, 1.2f, 4, 200},  {100, 1.0f, 7, 100}, {9, 1.0f, 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HeroUpgrade::LevelUpCost(Hero(c.base, c.coeff), c.level), c.cost)
            << c.base << " x " << c.coeff << " ^ " << c.level;
    }
}

TEST(HeroUpgradeTest, ThePreviewPromisesWhatTheNextLevelReallyAdds) {
    // Attack power 10 + 2 x 1.5^(i-1): levels 1..4 give 11.33, 13.33, 16.33, 20.83.
    Hero hero(100, 1.2f);
    struct Case {
        int level, power, gain;
    } cases[] = {{1, 11, 2}, {2, 13, 3}, {3, 16, 4}};
    for (const Case& c : cases) {
        EXPECT_EQ(HeroUpgrade::ShownAttackPower(hero, c.level), c.power) << c.level;
        EXPECT_EQ(HeroUpgrade::ShownAttackPowerGain(hero, c.level), c.gain) << c.level;
        // What the player sees after buying the level.
        EXPECT_EQ(HeroUpgrade::ShownAttackPower(hero, c.level + 1) -
                      HeroUpgrade::ShownAttackPower(hero, c.level),
                  HeroUpgrade::ShownAttackPowerGain(hero, c.level));
    }
    // The progression's next term would have promised 3 at level 1.
    EXPECT_EQ(static_cast<int>(hero.GetAttackPowerUpgrade(2)), 3);
}

}  // namespace
