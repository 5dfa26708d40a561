#include <gtest/gtest.h>

#include <fmt/format.h>

#include "src/data/PlayerPrefReadWriter.h"
#include "tests/data/FaultyFileSystem.h"
#include "tests/data/SaveFiles.h"

namespace RollshotTests {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Rollshot::Data::FileReadWriter;
using Fault = FaultyFileSystem::Fault;

std::string Describe(const FaultyFileSystem& fileSystem, int step) {
    return fmt::format("fault at step {} of: {}", step,
                       fmt::join(fileSystem.Steps().begin(), fileSystem.Steps().end(), ", "));
}

class InterruptedWrite : public SaveManagerTest {
protected:
    // Steps of one write of B over A through `make`'s read-writer.
    template <typename Make>
    int CountSteps(Make make) {
        Reset();
        FaultyFileSystem probe;
        make(probe)->Save(kPlayerB);
        return probe.StepCount();
    }

    // The save folder holding record A, with an older record as its backup.
    void Reset() {
        std::filesystem::remove_all(SaveDir());
        std::filesystem::remove(DataDir() / "preferences.json");
        std::filesystem::remove(DataDir() / "preferences.json.bak");
        WriteText(PlayerFile(), kPlayerA);
        WriteText(SaveDir() / "player.sav.bak", R"({"TopStageIndex":1})");
    }
};

// A write killed at any of its steps leaves the old record or the new one, loadable without
// any complaint.
TEST_F(InterruptedWrite, KilledAtEveryStepLeavesTheOldOrTheNewRecord) {
    auto make = [](FaultyFileSystem& fs) { return std::make_unique<FileReadWriter>("player", fs); };
    int steps = CountSteps(make);
    ASSERT_GE(steps, 8);
    bool sawOld = false, sawNew = false;
    for (int step = 0; step < steps; ++step) {
        Reset();
        FaultyFileSystem fileSystem;
        fileSystem.PlanFault(step, Fault::Kill);
        EXPECT_THROW(make(fileSystem)->Save(kPlayerB), Killed);
        SCOPED_TRACE(Describe(fileSystem, step));

        LogCapture log;
        std::optional<std::string> loaded = LoadedPlayerText();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_TRUE(*loaded == kPlayerA || *loaded == kPlayerB) << *loaded;
        sawOld |= *loaded == kPlayerA;
        sawNew |= *loaded == kPlayerB;
        EXPECT_TRUE(log.Entries().empty());
        EXPECT_TRUE(SetAside("player.sav").empty());

        // The next run writes over whatever the killed one left.
        FileReadWriter("player").Save(kPlayerB);
        EXPECT_EQ(LoadedPlayerText(), kPlayerB);
    }
    EXPECT_TRUE(sawOld && sawNew);
}

TEST_F(InterruptedWrite, FirstWriteKilledLeavesNothingOrTheNewRecord) {
    int steps = 0;
    {
        FaultyFileSystem probe;
        FileReadWriter("player", probe).Save(kPlayerB);
        steps = probe.StepCount();
    }
    for (int step = 0; step < steps; ++step) {
        std::filesystem::remove_all(SaveDir());
        FaultyFileSystem fileSystem;
        fileSystem.PlanFault(step, Fault::Kill);
        EXPECT_THROW(FileReadWriter("player", fileSystem).Save(kPlayerB), Killed);
        SCOPED_TRACE(Describe(fileSystem, step));
        LogCapture log;
        std::optional<std::string> loaded = LoadedPlayerText();
        EXPECT_TRUE(!loaded || *loaded == kPlayerB);
        EXPECT_TRUE(log.Entries().empty());
    }
}

// A step that fails (full disk, broken card) is reported once, keeps the record dirty and changes
// nothing on disk; the next pass writes it.
TEST_F(InterruptedWrite, FailedStepIsLoggedAndRetriedAtTheNextPass) {
    auto make = [](FaultyFileSystem& fs) { return std::make_unique<FileReadWriter>("player", fs); };
    int steps = CountSteps(make);
    for (int step = 0; step < steps; ++step) {
        Reset();
        FaultyFileSystem fileSystem;
        Engine::Runtime game;
        game.SetPersistentDataPath(DataDir());
        auto& manager =
            game.CreateObject("SaveManager").AddComponent<Rollshot::Data::SaveManager>();
        manager.autoSave = true;
        manager.autoSaveTime = 1;
        Rollshot::Data::PlayerModel model;
        ASSERT_TRUE(LoadPlayer(manager, model, fileSystem));
        int loadSteps = fileSystem.StepCount();
        model.SetHeroLevel("knight", 1);
        model.ChangeSelectedHero("knight");
        model.IncrementTopStage();

        fileSystem.PlanFault(loadSteps + step, Fault::Fail);
        LogCapture log;
        game.RunFrames(1);
        SCOPED_TRACE(Describe(fileSystem, loadSteps + step));
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_EQ(log.Messages(LogLevel::Error)[0].find(
                      "Could not write save " + PlayerFile().string() + ": Injected failure: "),
                  0u)
            << log.Messages(LogLevel::Error)[0];
        EXPECT_TRUE(manager.Saves()[0]->IsDirty);
        std::optional<std::string> loaded = LoadedPlayerText();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_TRUE(*loaded == kPlayerA || *loaded == kPlayerB) << *loaded;

        game.RunFrames(90);  // a little over a period
        EXPECT_FALSE(manager.Saves()[0]->IsDirty);
        EXPECT_EQ(LoadedPlayerText(), kPlayerB);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
    }
}

// Records in the preferences store go through the same safe file.
TEST_F(InterruptedWrite, PreferenceEntryKilledAtEveryStepLeavesTheOldOrTheNewRecord) {
    std::string path = (DataDir() / "preferences.json").string();
    auto seed = [&] {
        Rollshot::Data::PreferencesStore store(path);
        Rollshot::Data::PlayerPrefReadWriter("player", &store).Save(kPlayerA);
    };
    auto loaded = [&] {
        Rollshot::Data::PreferencesStore store(path);
        std::string text;
        EXPECT_TRUE(Rollshot::Data::PlayerPrefReadWriter("player", &store).TryLoad(text));
        return text;
    };
    int steps = 0;
    {
        seed();
        FaultyFileSystem probe;
        Rollshot::Data::PreferencesStore store(path, probe);
        Rollshot::Data::PlayerPrefReadWriter("player", &store).Save(kPlayerB);
        steps = probe.StepCount();
    }
    for (int step = 0; step < steps; ++step) {
        std::filesystem::remove(path);
        std::filesystem::remove(path + ".bak");
        seed();
        FaultyFileSystem fileSystem;
        Rollshot::Data::PreferencesStore store(path, fileSystem);
        fileSystem.PlanFault(step, Fault::Kill);
        EXPECT_THROW(Rollshot::Data::PlayerPrefReadWriter("player", &store).Save(kPlayerB), Killed);
        SCOPED_TRACE(Describe(fileSystem, step));
        LogCapture log;
        std::string text = loaded();
        EXPECT_TRUE(text == kPlayerA || text == kPlayerB) << text;
        EXPECT_TRUE(log.Entries().empty());
    }
}

// Clearing a record removes its backup before the record itself, so a kill in the middle
// leaves the record as it was or no record at all, never the older backup in its place.
TEST_F(InterruptedWrite, ClearKilledAtEveryStepNeverBringsBackTheBackup) {
    int steps = 0;
    {
        Reset();
        FaultyFileSystem probe;
        FileReadWriter("player", probe).Clear();
        steps = probe.StepCount();
    }
    for (int step = 0; step < steps; ++step) {
        Reset();
        FaultyFileSystem fileSystem;
        fileSystem.PlanFault(step, Fault::Kill);
        EXPECT_THROW(FileReadWriter("player", fileSystem).Clear(), Killed);
        SCOPED_TRACE(Describe(fileSystem, step));
        std::optional<std::string> loaded = LoadedPlayerText();
        EXPECT_TRUE(!loaded || *loaded == kPlayerA) << *loaded;
    }
    Reset();
    FileReadWriter("player").Clear();
    EXPECT_EQ(LoadedPlayerText(), std::nullopt);
    EXPECT_TRUE(Listing(SaveDir()).empty());
}

}  // namespace
}  // namespace RollshotTests
