/*
 * Follows records through the save manager: registration loads them, model changes mark them
 * dirty, and periodic passes or app lifecycle events write the dirty ones. Time is simulated by
 * running frames, so periods are expressed as frame counts. The files on disk, the IsDirty flags
 * and the counted renames show when a write took place. Other tests cover switching writes off,
 * clearing storage and running without a data folder.
 */
#include <gtest/gtest.h>

#include "src/data/CurrencyModel.h"
#include "tests/data/FaultyFileSystem.h"
#include "tests/data/SaveFiles.h"

namespace RollshotTests {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Rollshot::Data::CurrencyModel;
using Rollshot::Data::FileReadWriter;
using Rollshot::Data::PlayerModel;

// Frames of the headless engine are 1/60 s long.
constexpr int kFramesPerSecond = 60;

// Counts the writes that reach the disk.
struct CountingFileSystem {
    FaultyFileSystem fileSystem;
    // A write of the record ends with a rename onto player.sav, so counting those counts finished
    // writes. The leading " to " and the exact ending leave out renames to names such as
    // player.sav.bak.
    int Renames() const {
        int count = 0;
        for (const auto& step : fileSystem.Steps()) {
            count += step.starts_with("rename ") && step.ends_with(" to player.sav");
        }
        return count;
    }
};

TEST_F(SaveManagerTest, FirstStartWritesTheNewPlayerOnTheFirstFrame) {
    auto& manager = NewSaveManager();
    PlayerModel player;
    manager.TryLoad(
        player,
        [&](bool found) {
            // The callback runs during TryLoad, and the changes it makes to the model already mark
            // the record dirty.
            EXPECT_FALSE(found);
            player.SetIsNewPlayer(true);
            player.SetHeroLevel("ranger", 1);
            player.ChangeSelectedHero("ranger");
        },
        std::make_unique<FileReadWriter>("player"));
    CurrencyModel wallet;
    manager.TryLoad(wallet, nullptr, std::make_unique<FileReadWriter>("currencies"));
    // Saves() follows the order of registration: index 0 is the player, index 1 the currencies.
    EXPECT_TRUE(manager.Saves()[0]->IsDirty);
    EXPECT_FALSE(manager.Saves()[1]->IsDirty);
    // Registration writes nothing and does not even create the save folder.
    EXPECT_FALSE(std::filesystem::exists(SaveDir()));

    runtime.RunFrames(1);
    EXPECT_EQ(ReadText(PlayerFile()),
              R"({"TopStageIndex":0,"Heroes":{"ranger":{"Level":1}},"SelectedHero":"ranger"})");
    // The wallet was not changed, so the pass skipped it and no file exists for it.
    EXPECT_FALSE(std::filesystem::exists(SaveDir() / "currencies.sav"));

    wallet.ChangeCurrency("coin", 120);
    // 301 frames are just over 5 s. The test leaves autoSaveTime at its default, so it depends on
    // a pass falling within that span.
    runtime.RunFrames(5 * kFramesPerSecond + 1);
    EXPECT_EQ(ReadText(SaveDir() / "currencies.sav"), R"({"Currencies":{"coin":120.0}})");
    // Each file was written once and replaced nothing, so there are no backups, and no temporary
    // files are left either.
    EXPECT_EQ(Listing(SaveDir()), (std::vector<std::string>{"currencies.sav", "player.sav"}));
}

TEST_F(SaveManagerTest, StoredRecordsLoadWithoutMarkingThemDirty) {
    WriteText(PlayerFile(), kPlayerA);
    auto& manager = NewSaveManager();
    PlayerModel player;
    int changes = 0;
    Engine::Subscription counting = player.OnChanged().Subscribe([&] { ++changes; });

    EXPECT_TRUE(LoadPlayer(manager, player));
    EXPECT_EQ(player.PlayerSave().TopStageIndex(), 3);
    EXPECT_EQ(player.GetHero("ranger")->Level(), 2);
    // Loading must not raise OnChanged, or a stored record would look changed right after it was
    // read.
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(manager.Saves()[0]->IsDirty);
}

TEST_F(SaveManagerTest, ChangesAreWrittenOncePerPeriodAndCleanRecordsNever) {
    CountingFileSystem disk;
    auto& manager = NewSaveManager();
    manager.autoSaveTime = 2;
    PlayerModel player;
    manager.TryLoad(player, nullptr, std::make_unique<FileReadWriter>("player", disk.fileSystem));
    player.SetHeroLevel("ranger", 1);

    runtime.RunFrames(1);
    // The first pass comes on the first frame and does not wait for the period.
    EXPECT_EQ(disk.Renames(), 1);

    // Nothing changed: later passes write nothing.
    runtime.RunFrames(5 * kFramesPerSecond);
    EXPECT_EQ(disk.Renames(), 1);

    // A change waits for the next pass, which comes only after the period has run out.
    player.IncrementTopStage();
    EXPECT_TRUE(manager.Saves()[0]->IsDirty);
    int frames = 0;
    // The limit of 600 frames turns a write that does not come into a failed check instead of an
    // endless loop.
    while (disk.Renames() == 1 && frames < 10 * kFramesPerSecond) {
        runtime.RunFrames(1);
        ++frames;
    }
    EXPECT_EQ(disk.Renames(), 2);
    // The 2 s period is 120 frames, and two more are allowed for where the pass falls between
    // frames.
    EXPECT_LE(frames, 2 * kFramesPerSecond + 2);
    EXPECT_FALSE(manager.Saves()[0]->IsDirty);
    EXPECT_EQ(ReadText(PlayerFile()),
              R"({"TopStageIndex":1,"Heroes":{"ranger":{"Level":1}},"SelectedHero":null})");
}

TEST_F(SaveManagerTest, PeriodRunsInRealTimeWhileGameTimeIsStopped) {
    auto& manager = NewSaveManager();
    PlayerModel player;
    LoadPlayer(manager, player);
    // Uses up the pass of the first frame, so the change below can only be written once the period
    // has run out.
    runtime.RunFrames(1);
    Engine::Time::SetTimeScale(0);
    player.IncrementTopStage();
    runtime.RunFrames(6 * kFramesPerSecond);
    // The time scale is set through a static call, so it is put back before the check.
    Engine::Time::SetTimeScale(1);
    EXPECT_EQ(ReadText(PlayerFile()), R"({"TopStageIndex":1,"Heroes":{},"SelectedHero":null})");
}

TEST_F(SaveManagerTest, WithoutAutoSaveNothingIsEverWritten) {
    auto& manager = NewSaveManager(false);
    PlayerModel player;
    LoadPlayer(manager, player);
    player.SetHeroLevel("ranger", 1);
    runtime.RunFrames(6 * kFramesPerSecond);
    // Pausing and quitting normally write dirty records at once, and autoSave = false must stop
    // those writes too.
    runtime.NotifyPause(true);
    runtime.Quit();
    EXPECT_FALSE(std::filesystem::exists(SaveDir()));
}

TEST_F(SaveManagerTest, WithWritingSwitchedOffAtStartNothingIsWrittenNorReported) {
    auto& manager = NewSaveManager();
    PlayerModel player;
    LoadPlayer(manager, player);
    Rollshot::Data::SaveManager::SetWritingDisabled(true);
    LogCapture log;
    player.SetHeroLevel("ranger", 1);
    runtime.RunFrames(6 * kFramesPerSecond);
    runtime.NotifyPause(true);
    EXPECT_FALSE(std::filesystem::exists(SaveDir()));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The switch is static and not tied to this manager, so it has to be turned back on for other
    // tests. The record stayed dirty meanwhile, so the change made while writing was off reaches
    // the file now.
    Rollshot::Data::SaveManager::SetWritingDisabled(false);
    runtime.RunFrames(6 * kFramesPerSecond);
    EXPECT_TRUE(std::filesystem::exists(PlayerFile()));
}

// The phone may kill the app without notice once it is in the background, and a closing app
// never reaches its next pass: dirty records are written at once on those events.
TEST_F(SaveManagerTest, DirtyRecordsAreWrittenWhenTheAppPausesLosesFocusOrCloses) {
    auto& manager = NewSaveManager();
    // With 1000 s between passes, a write seen below can only come from the event just sent.
    manager.autoSaveTime = 1000;
    PlayerModel player;
    LoadPlayer(manager, player);
    runtime.RunFrames(1);  // the first pass; the next one is far away
    const char* expected[] = {
        R"({"TopStageIndex":1,"Heroes":{},"SelectedHero":null})",
        R"({"TopStageIndex":2,"Heroes":{},"SelectedHero":null})",
        R"({"TopStageIndex":3,"Heroes":{},"SelectedHero":null})",
    };

    player.IncrementTopStage();
    runtime.NotifyPause(false);  // resuming is not a reason to write
    runtime.NotifyFocus(true);
    EXPECT_TRUE(manager.Saves()[0]->IsDirty);
    runtime.NotifyPause(true);
    EXPECT_EQ(ReadText(PlayerFile()), expected[0]);
    EXPECT_FALSE(manager.Saves()[0]->IsDirty);

    player.IncrementTopStage();
    runtime.NotifyFocus(false);
    EXPECT_EQ(ReadText(PlayerFile()), expected[1]);

    player.IncrementTopStage();
    // Quitting writes within the call, with no further frame run.
    runtime.Quit();
    EXPECT_EQ(ReadText(PlayerFile()), expected[2]);
}

TEST_F(SaveManagerTest, DisabledManagerIgnoresLifecycleEvents) {
    auto& manager = NewSaveManager();
    PlayerModel player;
    LoadPlayer(manager, player);
    manager.SetEnabled(false);
    player.IncrementTopStage();
    runtime.NotifyPause(true);
    // No frame runs in this test, so only the pause events could write. The ignored one leaves the
    // record dirty, and the same event writes it once the manager is enabled again.
    EXPECT_FALSE(std::filesystem::exists(PlayerFile()));
    manager.SetEnabled(true);
    runtime.NotifyPause(true);
    EXPECT_TRUE(std::filesystem::exists(PlayerFile()));
}

TEST_F(SaveManagerTest, RegistrationWithoutReadWriterUsesTheDefaultFile) {
    auto& manager = NewSaveManager();
    CurrencyModel wallet;
    std::optional<bool> found;
    manager.TryLoad(wallet, [&](bool result) { found = result; });
    EXPECT_EQ(found, false);
    wallet.ChangeCurrency("coin", 2.5f);
    runtime.RunFrames(1);
    // The file name does not depend on the model, so a second record registered this way would use
    // default.sav as well.
    EXPECT_EQ(ReadText(SaveDir() / "default.sav"), R"({"Currencies":{"coin":2.5}})");
}

TEST_F(SaveManagerTest, ClearAllRemovesStorageButKeepsModelsAndDirtyFlags) {
    WriteText(PlayerFile(), kPlayerA);
    WriteText(SaveDir() / "player.sav.bak", kPlayerB);
    auto& manager = NewSaveManager();
    PlayerModel player;
    LoadPlayer(manager, player);
    CurrencyModel wallet;
    manager.TryLoad(wallet, nullptr, std::make_unique<FileReadWriter>("currencies"));
    wallet.ChangeCurrency("coin", 1);

    manager.ClearAll();
    // The backup goes together with the record. If it stayed, the next start would recover the
    // cleared progress from it.
    EXPECT_TRUE(Listing(SaveDir()).empty());
    EXPECT_EQ(player.PlayerSave().TopStageIndex(), 3);
    EXPECT_FALSE(manager.Saves()[0]->IsDirty);
    EXPECT_TRUE(manager.Saves()[1]->IsDirty);
    // LoadedPlayerText starts a separate runtime on the same folder, so it sees the storage and
    // not the model still in memory.
    EXPECT_EQ(LoadedPlayerText(), std::nullopt);

    runtime.RunFrames(1);
    // Only the wallet was dirty. The player keeps stage 3 in memory but is not written until it
    // changes again.
    EXPECT_EQ(Listing(SaveDir()), std::vector<std::string>{"currencies.sav"});
}

TEST_F(SaveManagerTest, ReadWritersWithTheSameNameShareTheFile) {
    FileReadWriter first("player");
    FileReadWriter second("player");
    EXPECT_EQ(first.FileDestination(), (DataDir() / "Save/player.sav").string());
    first.Save(kPlayerA);
    std::string text;
    // The second object has saved nothing itself, so the text must come from the shared file.
    EXPECT_TRUE(second.TryLoad(text));
    EXPECT_EQ(text, kPlayerA);
}

TEST_F(SaveManagerTest, WithoutADataDirectoryTheLoadStillReturns) {
    runtime.SetPersistentDataPath({});
    LogCapture log;
    auto& manager = NewSaveManager();
    PlayerModel player;
    // LoadPlayer also expects its callback to have been called, so the failure must end in a
    // reported false, not an exception.
    EXPECT_FALSE(LoadPlayer(manager, player));
    // Stops the test here if there is no error, since the next check reads the first one.
    ASSERT_GE(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Messages(LogLevel::Error)[0].find("The persistent data directory is not set"),
              std::string::npos);
}

}  // namespace
}  // namespace RollshotTests
