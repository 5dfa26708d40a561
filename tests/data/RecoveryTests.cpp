/*
 * Checks what loading a record does when its stored text is damaged, unreadable or missing. Each
 * test plants files or entries, registers a model with a new save manager, then compares the
 * model, the storage left behind and the log. The parameterized tests run the same damages against
 * a good backup, no backup and a broken backup. The later ones inject file system faults and
 * repeat the recovery on the preferences store. The log capture starts before the load, because
 * recovery reports its outcome there.
 */
#include <gtest/gtest.h>

#include "src/data/PlayerPrefReadWriter.h"
#include "tests/data/FaultyFileSystem.h"
#include "tests/data/SaveFiles.h"

namespace RollshotTests {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using Rollshot::Data::PlayerModel;

struct Damage {
    const char* name;
    std::string bytes;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the raw bytes.
void PrintTo(const Damage& value, std::ostream* out) {
    *out << value.name;
}

// The cases fail at different depths: some are not JSON, "[3]" is valid JSON but no object, and
// the last is an object with a member of the wrong type. The truncated text keeps 30 characters of
// kPlayerB, ending just after the quote that opens "knight". The literal in NotJson is split
// because a hex escape takes as many hex digits as follow, so the E would otherwise join "\x7f".
const Damage kDamages[] = {
    {"Empty", ""},
    {"Truncated", std::string(kPlayerB).substr(0, 30)},
    {"NotJson",
     "\x7f"
     "ELF\x02\x01\x01 binary"},
    {"NotAnObject", "[3]"},
    {"WrongTypes", R"({"TopStageIndex":"four","Heroes":{}})"},
};

// SaveManagerTest is a plain fixture, so the parameter comes in through WithParamInterface as a
// second base.
class DamagedPlayerFile : public SaveManagerTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedPlayerFile, IsSetAsideAndTheBackupLoads) {
    WriteText(PlayerFile(), GetParam().bytes);
    WriteText(SaveDir() / "player.sav.bak", kPlayerA);
    LogCapture log;

    auto& manager = NewSaveManager();
    PlayerModel model;
    EXPECT_TRUE(LoadPlayer(manager, model));

    EXPECT_EQ(model.Save().ToJson(), kPlayerA);
    std::vector<std::string> aside = SetAside("player.sav");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(SaveDir() / aside[0]), GetParam().bytes);
    // The damaged file was moved, not copied, and loading alone does not write a new one.
    EXPECT_FALSE(std::filesystem::exists(PlayerFile()));

    std::vector<std::string> errors = log.Messages(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Comparing with 0 demands that the message begins with this text, not merely that it contains
    // it.
    EXPECT_EQ(errors[0].find("Save " + PlayerFile().string() + " cannot be loaded ("), 0u)
        << errors[0];
    EXPECT_NE(errors[0].find("moved it to " + (SaveDir() / aside[0]).string() +
                             " and loaded the backup " + PlayerFile().string() + ".bak"),
              std::string::npos)
        << errors[0];

    // The recovered record is written back at the first pass; the damaged copy stays aside.
    runtime.RunFrames(1);
    EXPECT_EQ(ReadText(PlayerFile()), kPlayerA);
    EXPECT_EQ(ReadText(SaveDir() / aside[0]), GetParam().bytes);
}

TEST_P(DamagedPlayerFile, WithoutBackupReportsNoStoredData) {
    WriteText(PlayerFile(), GetParam().bytes);
    LogCapture log;

    auto& manager = NewSaveManager();
    PlayerModel model;
    EXPECT_FALSE(LoadPlayer(manager, model));

    // A failed load leaves the model with the default record, so the game can start from it.
    EXPECT_EQ(model.Save().ToJson(), Rollshot::Data::PlayerSave::Default().ToJson());
    EXPECT_EQ(SetAside("player.sav").size(), 1u);
    std::vector<std::string> errors = log.Messages(LogLevel::Error);
    // The damage and the lack of a backup are reported together in one message.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("; no usable backup, starting without stored data"), std::string::npos)
        << errors[0];
    EXPECT_EQ(log.Count(LogLevel::Exception), 0);
}

TEST_P(DamagedPlayerFile, WithADamagedBackupSetsBothAside) {
    WriteText(PlayerFile(), GetParam().bytes);
    // The backup is cut off after the colon, so it fails as JSON as well.
    WriteText(SaveDir() / "player.sav.bak", "{\"TopStageIndex\":");
    LogCapture log;

    auto& manager = NewSaveManager();
    PlayerModel model;
    EXPECT_FALSE(LoadPlayer(manager, model));

    // SetAside appends ".damaged-" to its prefix, so "player.sav" does not also count
    // "player.sav.bak.damaged-" names, and the two checks stay separate.
    EXPECT_EQ(SetAside("player.sav").size(), 1u);
    EXPECT_EQ(SetAside("player.sav.bak").size(), 1u);
    std::vector<std::string> errors = log.Messages(LogLevel::Error);
    // One error per file, the record first and then its backup. The assertion also guards the
    // indexing below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find(PlayerFile().string()), std::string::npos);
    EXPECT_NE(errors[1].find(PlayerFile().string() + ".bak cannot be loaded"), std::string::npos);
}

// The case name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Recovery, DamagedPlayerFile, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveManagerTest, MissingRecordLoadsItsBackupWithAWarning) {
    WriteText(SaveDir() / "player.sav.bak", kPlayerA);
    LogCapture log;

    auto& manager = NewSaveManager();
    PlayerModel model;
    EXPECT_TRUE(LoadPlayer(manager, model));

    EXPECT_EQ(model.Save().ToJson(), kPlayerA);
    // Comparing whole vectors pins the number of warnings as well as the text. A missing record
    // with a usable backup is only a warning, while a damaged one is an error.
    EXPECT_EQ(log.Messages(LogLevel::Warning),
              std::vector<std::string>{"Save " + PlayerFile().string() +
                                       " is missing; loaded the backup " + PlayerFile().string() +
                                       ".bak"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(SaveManagerTest, UnreadableRecordIsSetAsideAndTheBackupLoads) {
    WriteText(PlayerFile(), kPlayerB);
    WriteText(SaveDir() / "player.sav.bak", kPlayerA);
    FaultyFileSystem fileSystem;
    // Steps count from 0, and the read of the record is the first one, as the check on
    // Steps().front() confirms.
    fileSystem.PlanFault(0, FaultyFileSystem::Fault::Fail);  // reading player.sav
    LogCapture log;

    auto& manager = NewSaveManager();
    PlayerModel model;
    EXPECT_TRUE(LoadPlayer(manager, model, fileSystem));

    EXPECT_EQ(model.Save().ToJson(), kPlayerA);
    EXPECT_EQ(fileSystem.Steps().front(), "read player.sav");
    std::vector<std::string> aside = SetAside("player.sav");
    ASSERT_EQ(aside.size(), 1u);
    // The text was valid, but a failed read is handled like damage, so the file is kept under
    // another name with its content intact.
    EXPECT_EQ(ReadText(SaveDir() / aside[0]), kPlayerB);
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Messages(LogLevel::Error)[0].find("Injected failure: read player.sav"),
              std::string::npos);
}

TEST_F(SaveManagerTest, RecordThatCannotBeSetAsideIsKeptAsTheBackup) {
    WriteText(PlayerFile(), "garbage");
    FaultyFileSystem fileSystem;
    // Reading works, moving aside fails, and so does reading it again for the backup.
    fileSystem.PlanFault(1, FaultyFileSystem::Fault::Fail);
    LogCapture log;

    auto& manager = NewSaveManager();
    PlayerModel model;
    // No backup was planted, so there is nothing to fall back on.
    EXPECT_FALSE(LoadPlayer(manager, model, fileSystem));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Messages(LogLevel::Error)[0].find("could not move it aside"), std::string::npos);

    // The next write keeps a copy of the file it replaces, so the damaged text survives as the
    // backup and nothing is lost silently.
    model.SetHeroLevel("ranger", 1);
    // The hero change above made the record dirty, which is what lets this frame's pass write.
    runtime.RunFrames(1);
    EXPECT_EQ(ReadText(SaveDir() / "player.sav.bak"), "garbage");
}

// The same recovery holds for records kept in the preferences store.
TEST_F(SaveManagerTest, DamagedPreferenceEntryIsSetAsideAndItsBackupLoads) {
    Rollshot::Data::PreferencesStore store((DataDir() / "preferences.json").string());
    store.SetString("player", "{\"TopStageIndex\":");
    store.SetString("player.bak", kPlayerA);
    store.Save();
    LogCapture log;

    auto& manager = NewSaveManager();
    PlayerModel model;
    std::optional<bool> found;
    // LoadPlayer is tied to a FileReadWriter, so this test registers the model directly to pass
    // the preference one.
    manager.TryLoad(
        model, [&](bool result) { found = result; },
        std::make_unique<Rollshot::Data::PlayerPrefReadWriter>("player", &store));
    // The optional tells a callback that was not called from one that reported false. It is filled
    // by the time TryLoad returns.
    EXPECT_EQ(found, true);
    EXPECT_EQ(model.Save().ToJson(), kPlayerA);
    EXPECT_FALSE(store.HasKey("player"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Messages(LogLevel::Error)[0].find("entry \"player\" of " +
                                                    (DataDir() / "preferences.json").string()),
              std::string::npos);

    // Reopening proves that setting the entry aside reached the file without a call to
    // store.Save() here.
    Rollshot::Data::PreferencesStore reopened((DataDir() / "preferences.json").string());
    std::vector<std::string> keys = reopened.Keys();
    ASSERT_EQ(keys.size(), 2u);
    // Keys are sorted, and "player.bak" precedes "player.damaged-" because b comes before d. No
    // frame has run, so "player" itself is not back yet.
    EXPECT_EQ(keys[0], "player.bak");
    EXPECT_TRUE(keys[1].starts_with("player.damaged-")) << keys[1];
    EXPECT_EQ(reopened.GetString(keys[1]), "{\"TopStageIndex\":");
}

}  // namespace
}  // namespace RollshotTests
