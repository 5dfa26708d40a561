/*
 * Checks looking up heroes in a hero configuration and repairing a saved player against it. The
 * fixture writes two heroes and a configuration that refers to them, then loads the configuration
 * through its own asset database; the tests query it or pass it to a player model.
 */
#include <gtest/gtest.h>

#include "engine/assets/AssetDatabase.h"
#include "src/gameplay/combat/HeroConfigData.h"
#include "src/gameplay/combat/HeroData.h"
#include "tests/data/SaveFiles.h"

namespace RollshotTests {
namespace {

using Rollshot::Combat::HeroConfigData;

// Heroes "ranger" (the default) and "knight" as authored assets.
class HeroConfigDataTest : public SaveManagerTest {
protected:
    // All three files are written and both classes registered before the load, because the
    // configuration's "@heroes/..." entries refer to the hero files.
    HeroConfigDataTest() : assets(DataDir() / "assets") {
        Engine::ClassRegistry::Register<Rollshot::Combat::HeroData>();
        Engine::ClassRegistry::Register<HeroConfigData>();
        WriteText(DataDir() / "assets/heroes/ranger.json", R"({"type":"HeroData","Uid":"ranger"})");
        WriteText(DataDir() / "assets/heroes/knight.json", R"({"type":"HeroData","Uid":"knight"})");
        WriteText(DataDir() / "assets/heroes/config.json",
                  R"({"type":"HeroConfigData","heroes":["@heroes/ranger","@heroes/knight"],)"
                  R"("DefaultHero":"@heroes/ranger"})");
        config = &assets.Load<HeroConfigData>("heroes/config");
    }

    Engine::AssetDatabase assets;
    const HeroConfigData* config = nullptr;
};

TEST_F(HeroConfigDataTest, FindsConfiguredHeroesById) {
    ASSERT_EQ(config->Heroes().size(), 2u);
    EXPECT_EQ(config->DefaultHero()->Uid(), "ranger");
    EXPECT_EQ(config->DefaultHeroUid(), "ranger");
    // The lookup yields the same object the list holds, and it is case-sensitive: "Knight" finds
    // nothing.
    EXPECT_EQ(config->GetHero("knight"), config->Heroes()[1]);
    EXPECT_EQ(config->GetHero("Knight"), nullptr);
    EXPECT_FALSE(config->IsConfigured(""));
}

TEST_F(HeroConfigDataTest, RepairsAStoredPlayerWithoutAPlayableHero) {
    // The stored player owns no hero and has selected one the configuration lacks. Loading adds
    // the default hero at level 1 and selects it, while TopStageIndex keeps its 2.
    WriteText(PlayerFile(), R"({"TopStageIndex":2,"Heroes":{},"SelectedHero":"ghost"})");
    Rollshot::Data::PlayerModel model(config);
    EXPECT_TRUE(LoadPlayer(NewSaveManager(), model));
    runtime.RunFrames(1);
    EXPECT_EQ(ReadText(PlayerFile()),
              R"({"TopStageIndex":2,"Heroes":{"ranger":{"Level":1}},"SelectedHero":"ranger"})");
}

}  // namespace
}  // namespace RollshotTests
