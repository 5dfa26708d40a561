#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Runtime.h"
#include "engine/debug/DebugConsole.h"
#include "src/composition/Composition.h"
#include "src/composition/InjectionContainer.h"
#include "src/data/CurrencyModel.h"
#include "src/data/PlayerModel.h"
#include "src/data/PreferencesStore.h"
#include "src/debug/DebugOptions.h"
#include "src/input/SingleJoystick.h"
#include "tests/support/TempDir.h"

using Engine::DebugConsole;
using Engine::DebugOption;
using Engine::LogCapture;
using Engine::LogLevel;
using Rollshot::Debug::DebugOptions;

namespace {

class DebugOptionsTest : public ::testing::Test {
protected:
    DebugOptionsTest() : runtime(std::make_unique<Engine::FixedStepPlatform>(1.0 / 60.0)) {
        runtime.SetPersistentDataPath(data.Path());
        Rollshot::Composition::Install(runtime);
        DebugOptions::OnStartup();
        options = DebugOptions::Current();
    }
    ~DebugOptionsTest() override { DebugOptions::Reset(); }

    Rollshot::Composition::Injector& Injector() {
        return Rollshot::Composition::InjectionContainer::Instance().Injector();
    }

    Testing::TempDir data;
    Engine::Runtime runtime;
    DebugOptions* options = nullptr;
};

TEST_F(DebugOptionsTest, ComeWithTheirDefaultsAndTheConsoleListsThemByCategory) {
    EXPECT_EQ(options->StageIndex, 0);
    EXPECT_TRUE(options->DirectionSnap);
    EXPECT_EQ(options->InnerDeadZone, 0.0f);
    EXPECT_EQ(options->OuterDeadZone, 115.0f);
    EXPECT_EQ(options->MaxDistance, 120.0f);

    Engine::DebugOptionsContainer* shown = DebugConsole::Instance().Find("DebugOptions");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Categories(), (std::vector<std::string>{"Currency", "Stages", "Direction Snap",
                                                             "Joystick", "Save"}));
    ASSERT_NE(shown->Find("ApplyStage"), nullptr);
    EXPECT_EQ(shown->Find("ApplyStage")->kind, DebugOption::Kind::Action);
    EXPECT_EQ(shown->Find("OuterDeadZone")->kind, DebugOption::Kind::Float);
}

TEST_F(DebugOptionsTest, CoinsAreTheWalletsWholeCoinsAndWritingSetsTheBalanceInOneChange) {
    Rollshot::Data::CurrencyModel wallet;
    wallet.ChangeCurrency("coin", 120.5f);
    Injector().Bind(&wallet);
    int changes = 0;
    Engine::Subscription counting =
        wallet.OnCurrencyChanged().Subscribe([&](const std::string&) { ++changes; });

    EXPECT_EQ(options->Coins(), 120);
    options->SetCoins(500);
    EXPECT_EQ(wallet.GetValue("coin"), 500.0f);
    EXPECT_EQ(changes, 1);

    // Through the console, as a person at it would.
    const DebugOption& coins = *DebugConsole::Instance().Find("DebugOptions")->Find("Coins");
    DebugConsole::Instance().Write(coins, 42.9);
    EXPECT_EQ(wallet.GetValue("coin"), 42.0f);
    EXPECT_EQ(DebugConsole::Instance().Read(coins), 42.0);
    Injector().Unbind(&wallet);
    EXPECT_EQ(options->Coins(), 0);
}

TEST_F(DebugOptionsTest, ApplyStageRaisesTheTopStageButNeverLowersIt) {
    struct Case {
        int top, asked, expected;
    };
    for (Case c : {Case{2, 5, 5}, Case{2, 1, 2}, Case{2, 2, 2}, Case{0, 3, 3}}) {
        Rollshot::Data::PlayerModel player;
        for (int i = 0; i < c.top; ++i) {
            player.IncrementTopStage();
        }
        Injector().Bind(&player);
        options->StageIndex = c.asked;
        options->ApplyStage();
        EXPECT_EQ(player.PlayerSave().TopStageIndex(), c.expected)
            << "top " << c.top << ", asked " << c.asked;
        Injector().Unbind(&player);
    }
}

TEST_F(DebugOptionsTest, ActionsMadeForAnotherSceneSayWhatIsMissingAndChangeNothing) {
    LogCapture log;
    options->ApplyDirectionSnap();
    options->ApplyJoystick();
    options->ApplyStage();
    options->KillAllEnemies();
    options->CompleteRoom();
    options->SetCoins(10);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "HeroController could not be found"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "SingleJoystick could not be found"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
    runtime.RunFrames(2);  // and the game goes on
}

TEST_F(DebugOptionsTest, ApplyJoystickTunesTheSingleJoystickOfTheScene) {
    Rollshot::Input::SingleJoystick* stick = nullptr;
    runtime.BuildBatch([&] {
        stick = &runtime.CreateObject("Stick").AddComponent<Rollshot::Input::SingleJoystick>();
    });
    options->InnerDeadZone = 10;
    options->OuterDeadZone = 90;
    options->MaxDistance = 140;
    options->ApplyJoystick();
    EXPECT_EQ(stick->Stick().InnerDeadzone(), 10.0f);
    EXPECT_EQ(stick->Stick().OuterDeadzone(), 90.0f);
    EXPECT_EQ(stick->Stick().MaxDistance(), 140.0f);
}

TEST_F(DebugOptionsTest, ClearSaveWipesTheSaveAndThePreferencesThenGoesHomeOnTheNextFrame) {
    std::filesystem::create_directories(data / "Save");
    std::ofstream(data / "Save" / "player.sav") << R"({"TopStageIndex":4})";
    Rollshot::Data::PreferencesStore::Shared().SetString("music", "off");
    std::vector<std::string> loaded;
    runtime.SetSceneLoader(
        [&](const std::string& name, Engine::Runtime&) { loaded.push_back(name); });

    options->ClearSave();
    EXPECT_FALSE(std::filesystem::exists(data / "Save"));
    EXPECT_FALSE(Rollshot::Data::PreferencesStore::Shared().HasKey("music"));
    EXPECT_TRUE(loaded.empty());
    runtime.RunFrames(2);
    EXPECT_EQ(loaded, (std::vector<std::string>{"HomeScene"}));
}

TEST(DebugConsoleTest, KeepsValuesInTheirRangeAndKeepsTheGameRunningWhenAnOptionFails) {
    int value = 0;
    Engine::DebugOptionsContainer& c = DebugConsole::Instance().Register("Probe");
    c.Int(
        "Numbers", "Value", [&] { return value; }, [&](int v) { value = v; }, std::pair{0, 10});
    c.Action("Numbers", "Explode", [] { throw std::runtime_error("boom"); });
    c.Float(
        "Numbers", "Broken", []() -> float { throw 7; }, [](float) {});

    DebugConsole& console = DebugConsole::Instance();
    console.Write(*c.Find("Value"), 25);
    EXPECT_EQ(value, 10);
    console.Write(*c.Find("Value"), -3);
    EXPECT_EQ(value, 0);

    LogCapture log;
    console.Run(*c.Find("Explode"));
    EXPECT_EQ(console.Read(*c.Find("Broken")), 0.0);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"debug option Explode: running failed: boom",
                                        "debug option Broken: reading failed"}));
    console.Remove("Probe");
    EXPECT_EQ(console.Find("Probe"), nullptr);
}

}  // namespace
