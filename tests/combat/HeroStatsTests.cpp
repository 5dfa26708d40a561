/*
 * Checks the numbers behind a hero: attack power per level, level-up costs, and how health changes
 * are clamped and announced. The fixture writes hero assets with chosen growth values into a
 * combat world and loads them back, so the formulas are tested on content that went through the
 * real loader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/WeaponData.h"
#include "tests/combat/CombatWorld.h"

namespace {

using Rollshot::Combat::HeroData;
using Rollshot::Combat::HeroInfo;

class HeroStatsTest : public ::testing::Test {
protected:
    const HeroData& Hero(float baseAttack, float upgradeBase, float upgradeCoeff,
                         float baseHp = 10) {
        // Each call gets a new file name, h1, h2 and so on, so a test can hold several heroes with
        // different values without one load returning another's asset.
        std::string name = "heroes/h" + std::to_string(++count);
        world.Write(name, R"({"type": "HeroData", "Uid": "ranger", "HeroName": "Ranger",
            "DefaultWeapon": "@weapons/bow", "UnlockStageIndex": 2, "BaseHp": )" +
                              std::to_string(baseHp) + R"(, "BaseAttackPower": )" +
                              std::to_string(baseAttack) + R"(,
            "LevelUpCost": {"BaseValue": 100, "Coeff": 1.2},
            "attackPowerUpgrade": {"BaseValue": )" +
                              std::to_string(upgradeBase) + R"(, "Coeff": )" +
                              std::to_string(upgradeCoeff) + "}}");
        return world.assets->Load<HeroData>(name);
    }

    // The weapon has to exist before Hero loads an asset that refers to it. It sets no fields, so
    // the 0.3 and 0.7 reload window checked below are WeaponData's defaults.
    HeroStatsTest() { world.Write("weapons/bow", R"({"type": "WeaponData"})"); }

    CombatTest::CombatWorld world;
    int count = 0;
};

TEST_F(HeroStatsTest, AttackPowerSumsTheUpgradesOfEveryLevelBelow) {
    const HeroData& hero = Hero(10, 2, 1.5f);
    EXPECT_EQ(hero.Uid(), "ranger");
    EXPECT_EQ(hero.HeroName, "Ranger");
    EXPECT_EQ(hero.UnlockStageIndex, 2);
    ASSERT_NE(hero.DefaultWeapon, nullptr);
    EXPECT_FLOAT_EQ(hero.DefaultWeapon->StartPerfectReload, 0.3f);
    EXPECT_FLOAT_EQ(hero.DefaultWeapon->EndPerfectReload, 0.7f);

    // The gain for reaching a level is 2 × 1.5^(level − 2): 1.333, 2, 3 and 4.5 for levels 1 to 4.
    // Added to the base of 10 they give this row.
    const float expected[] = {10, 11.333333f, 13.333333f, 16.333332f, 20.833332f};
    for (int level = 0; level <= 4; ++level) {
        EXPECT_FLOAT_EQ(hero.GetAttackPower(level), expected[level]) << "level " << level;
    }
    // A level below zero gives the plain base attack, as level 0 does.
    EXPECT_FLOAT_EQ(hero.GetAttackPower(-3), 10);

    // The home screen previews floor(upgrade(level + 1)); the real gain is upgrade(level).
    EXPECT_EQ(std::floor(hero.GetAttackPowerUpgrade(2)), 3);
    EXPECT_FLOAT_EQ(hero.GetAttackPower(2) - hero.GetAttackPower(1), 2);

    // With a coefficient of 1 the growth is constant: 5, 9, 13 and so on, 4 more per level.
    const HeroData& flat = Hero(5, 4, 1);
    for (int level = 1; level <= 5; ++level) {
        EXPECT_FLOAT_EQ(flat.GetAttackPower(level) - flat.GetAttackPower(level - 1), 4);
    }
}

TEST_F(HeroStatsTest, LevelUpCostsComeFromTheGrowthFormula) {
    const HeroData& hero = Hero(10, 2, 1.5f);
    std::vector<int> costs;
    for (int level = 1; level <= 4; ++level) {
        // The raw cost is 100 × 1.2^level, rounded down to a multiple of 10: 120, 144, 172.8 and
        // 207.36 become 120, 140, 170 and 200.
        costs.push_back(static_cast<int>(
            std::floor(hero.LevelUpCost.GetValue(static_cast<float>(level)) / 10) * 10));
    }
    EXPECT_EQ(costs, (std::vector<int>{120, 140, 170, 200}));
}

TEST_F(HeroStatsTest, HeroInfoStartsAtFullHealthAndRaisesItsEventsInOrder) {
    const HeroData& hero = Hero(10, 2, 1.5f, 10);
    HeroInfo info;
    info.Initialize(hero, 2);
    EXPECT_EQ(info.HeroData(), &hero);
    EXPECT_FLOAT_EQ(info.Hp(), 10);
    EXPECT_FLOAT_EQ(info.MaxHp(), 10);
    EXPECT_FLOAT_EQ(info.AttackPower(), 13.333333f);
    EXPECT_EQ(info.Defense(), 0);
    EXPECT_EQ(info.AttackSpeed(), 1);

    std::vector<std::string> events;
    Engine::Subscription a = info.OnHpChanged.Subscribe([&] { events.push_back("changed"); });
    Engine::Subscription b = info.OnDamaged.Subscribe([&] { events.push_back("damaged"); });
    Engine::Subscription c = info.OnDead.Subscribe([&] { events.push_back("dead"); });

    // A loss raises "changed" before "damaged": 10 − 7 leaves 3.
    info.ChangeHp(-7);
    EXPECT_FLOAT_EQ(info.Hp(), 3);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "damaged"}));

    events.clear();
    // 3 − 5 is clamped to 0, and reaching 0 adds "dead" as the last event.
    info.ChangeHp(-5);
    EXPECT_FLOAT_EQ(info.Hp(), 0);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "damaged", "dead"}));

    events.clear();
    // Gains raise only "changed", even from 0. The second one would reach 102 and is capped at the
    // maximum of 10.
    info.ChangeHp(2);
    info.ChangeHp(100);
    EXPECT_FLOAT_EQ(info.Hp(), 10);
    EXPECT_EQ(events, (std::vector<std::string>{"changed", "changed"}));
}

}  // namespace
