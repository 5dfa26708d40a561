#include <gtest/gtest.h>

#include "tests/data/SaveFiles.h"

namespace RollshotTests {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Rollshot::Data::PlayerModel;

struct ChangeCounter {
    explicit ChangeCounter(PlayerModel& model)
        : subscription(model.OnChanged().Subscribe([this] { ++count; })) {}
    int count = 0;
    Engine::Subscription subscription;
};

TEST(PlayerModel, NewModelHasNoProgress) {
    PlayerModel model;
    EXPECT_EQ(model.PlayerSave().TopStageIndex(), 0);
    EXPECT_EQ(model.PlayerSave().SelectedHero(), std::nullopt);
    EXPECT_EQ(model.GetHero("ranger"), nullptr);
    EXPECT_FALSE(model.IsNewPlayer());
}

TEST(PlayerModel, SetHeroLevelUnlocksOnDemandWithOneEventPerChange) {
    PlayerModel model;
    ChangeCounter changes(model);

    model.SetHeroLevel("ranger", 1);
    EXPECT_EQ(changes.count, 1);
    ASSERT_NE(model.GetHero("ranger"), nullptr);
    EXPECT_EQ(model.GetHero("ranger")->Level(), 1);
    EXPECT_TRUE(model.GetHero("ranger")->IsUnlocked());

    model.SetHeroLevel("ranger", 1);
    EXPECT_EQ(changes.count, 1);

    model.SetHeroLevel("knight", 3);
    EXPECT_EQ(changes.count, 3);
    EXPECT_EQ(model.GetHero("knight")->Level(), 3);

    model.SetHeroLevel("knight", 0);
    EXPECT_FALSE(model.GetHero("knight")->IsUnlocked());
}

TEST(PlayerModel, GetHeroNeverCreatesAnEntry) {
    PlayerModel model;
    ChangeCounter changes(model);
    EXPECT_EQ(model.GetHero("mage"), nullptr);
    EXPECT_EQ(model.Save().ToJson(), R"({"TopStageIndex":0,"Heroes":{},"SelectedHero":null})");
    EXPECT_EQ(changes.count, 0);
}

TEST(PlayerModel, SelectingAndAdvancing) {
    PlayerModel model;
    ChangeCounter changes(model);
    model.ChangeSelectedHero("ranger");
    model.ChangeSelectedHero("ranger");
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(model.PlayerSave().SelectedHero(), "ranger");
    model.IncrementTopStage();
    model.IncrementTopStage();
    EXPECT_EQ(model.PlayerSave().TopStageIndex(), 2);
    EXPECT_EQ(changes.count, 3);
}

// The configured heroes "ranger" (the default) and "knight".
struct Roster final : Rollshot::Data::IHeroRoster {
    std::optional<std::string> DefaultHeroUid() const override { return "ranger"; }
    bool IsConfigured(const std::string& id) const override {
        return id == "ranger" || id == "knight";
    }
};

class HeroConfigTest : public SaveManagerTest {
protected:
    // Loads `stored` as the player file into a model that knows the heroes; returns the file
    // after the first save pass.
    std::string LoadStored(const std::string& stored, PlayerModel& model) {
        WriteText(PlayerFile(), stored);
        auto& manager = NewSaveManager();
        EXPECT_TRUE(LoadPlayer(manager, model));
        runtime.RunFrames(1);
        return ReadText(PlayerFile());
    }

    Roster roster;
    const Rollshot::Data::IHeroRoster* config = &roster;
};

TEST_F(HeroConfigTest, PlayableStoredPlayerLoadsUnchanged) {
    PlayerModel model(config);
    LogCapture log;
    std::string stored =
        R"({"TopStageIndex":5,"Heroes":{"knight":{"Level":3},"ranger":{"Level":2}},"SelectedHero":"knight"})";
    EXPECT_EQ(LoadStored(stored, model), stored);
    EXPECT_TRUE(log.Entries().empty());
}

struct Unplayable {
    const char* name;
    const char* stored;
    const char* repaired;
};
void PrintTo(const Unplayable& value, std::ostream* out) {
    *out << value.name;
}

class UnplayableStoredPlayer : public HeroConfigTest,
                               public ::testing::WithParamInterface<Unplayable> {};

// The stage start needs a selected hero that is configured and unlocked.
TEST_P(UnplayableStoredPlayer, GetsTheDefaultHeroUnlockedAndSelected) {
    PlayerModel model(config);
    LogCapture log;
    EXPECT_EQ(LoadStored(GetParam().stored, model), GetParam().repaired);
    EXPECT_EQ(model.PlayerSave().SelectedHero(), "ranger");
    ASSERT_NE(model.GetHero("ranger"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

INSTANTIATE_TEST_SUITE_P(
    PlayerModel, UnplayableStoredPlayer,
    ::testing::Values(
        Unplayable{
            "EmptyHeroes", R"({"TopStageIndex":2,"Heroes":{},"SelectedHero":"ranger"})",
            R"({"TopStageIndex":2,"Heroes":{"ranger":{"Level":1}},"SelectedHero":"ranger"})"},
        Unplayable{
            "NoSelectedHero", R"({"TopStageIndex":2,"Heroes":{"knight":{"Level":4}}})",
            R"({"TopStageIndex":2,"Heroes":{"knight":{"Level":4},"ranger":{"Level":1}},"SelectedHero":"ranger"})"},
        Unplayable{
            "SelectedHeroNotUnlocked",
            R"({"Heroes":{"ranger":{"Level":6}},"SelectedHero":"knight"})",
            R"({"TopStageIndex":0,"Heroes":{"ranger":{"Level":6}},"SelectedHero":"ranger"})"},
        Unplayable{
            "SelectedHeroNotConfigured",
            R"({"Heroes":{"ghost":{"Level":2}},"SelectedHero":"ghost"})",
            R"({"TopStageIndex":0,"Heroes":{"ghost":{"Level":2},"ranger":{"Level":1}},"SelectedHero":"ranger"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HeroConfigTest, NewPlayerIsNotTouchedByTheRepair) {
    PlayerModel model(config);
    auto& manager = NewSaveManager();
    EXPECT_FALSE(LoadPlayer(manager, model));
    EXPECT_EQ(model.PlayerSave().SelectedHero(), std::nullopt);
    EXPECT_FALSE(manager.Saves()[0]->IsDirty);
}

}  // namespace
}  // namespace RollshotTests
