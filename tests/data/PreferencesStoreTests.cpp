/*
 * Drives the preferences store through a real file in the test data folder, from plain entries to
 * recovery from a broken file. Checks often open a second store on the same path, so they see the
 * disk and not the first object's memory. The last test layers PlayerPrefReadWriter on a store to
 * show how a record and its backup share it as two entries.
 */
#include <gtest/gtest.h>

#include "src/data/PlayerPrefReadWriter.h"
#include "src/data/PreferencesStore.h"
#include "tests/data/DataDirectory.h"

namespace RollshotTests {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Rollshot::Data::PlayerPrefReadWriter;
using Rollshot::Data::PreferencesStore;
using PreferencesStoreTest = DataDirectoryTest;

TEST_F(PreferencesStoreTest, EntriesPersistInOneCompactFile) {
    PreferencesStore& store = PreferencesStore::Shared();
    EXPECT_EQ(store.Path(), (DataDir() / "preferences.json").string());
    store.SetString("volume", "0.5");
    store.SetString("name", "Ann \"A\"");
    store.Save();
    // Entries come out sorted by key, so "name" precedes "volume" although it was set later.
    EXPECT_EQ(ReadText(DataDir() / "preferences.json"), R"({"name":"Ann \"A\"","volume":"0.5"})");

    PreferencesStore reopened(store.Path());
    EXPECT_EQ(reopened.GetString("name"), "Ann \"A\"");
    EXPECT_FALSE(reopened.HasKey("missing"));
    reopened.DeleteAll();
    reopened.Save();
    EXPECT_TRUE(PreferencesStore(store.Path()).Keys().empty());
}

TEST_F(PreferencesStoreTest, DamagedFileIsSetAsideAndItsBackupLoads) {
    WriteText(DataDir() / "preferences.json", R"({"a":"1","b":)");
    // The backup gives "a" another value, so reading "0" proves that nothing was salvaged from the
    // cut-off main file.
    WriteText(DataDir() / "preferences.json.bak", R"({"a":"0"})");
    LogCapture log;
    PreferencesStore store((DataDir() / "preferences.json").string());
    EXPECT_EQ(store.GetString("a"), "0");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    int aside = 0;
    for (const auto& name : Listing(DataDir())) {
        aside += name.starts_with("preferences.json.damaged-");
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(PreferencesStoreTest, RecordEntryKeepsThePreviousTextAsBackup) {
    PreferencesStore store((DataDir() / "preferences.json").string());
    PlayerPrefReadWriter writer("player", &store);
    std::string text;
    EXPECT_FALSE(writer.TryLoad(text));
    EXPECT_EQ(text, "");

    writer.Save("{\"v\":1}");
    // This second save leaves v1 under "player.bak" and v2 under "player".
    writer.Save("{\"v\":2}");
    PreferencesStore reopened(store.Path());
    PlayerPrefReadWriter reader("player", &reopened);
    EXPECT_TRUE(reader.TryLoad(text));
    EXPECT_EQ(text, "{\"v\":2}");
    EXPECT_TRUE(reader.TryLoadBackup(text));
    EXPECT_EQ(text, "{\"v\":1}");

    reader.Clear();
    EXPECT_FALSE(PlayerPrefReadWriter("player", &reopened).TryLoad(text));
    // A new store reads the file again, so Clear must have removed the backup on disk too.
    EXPECT_FALSE(PreferencesStore(store.Path()).HasKey("player.bak"));
}

}  // namespace
}  // namespace RollshotTests
