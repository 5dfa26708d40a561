#include <gtest/gtest.h>

#include "src/data/SaveUtils.h"
#include "tests/data/DataDirectory.h"

namespace RollshotTests {
namespace {

using Engine::LogCapture;
using Engine::LogLevel;
using SaveUtilsTest = DataDirectoryTest;

TEST_F(SaveUtilsTest, ClearSaveOnDiskDeletesTheFolderAndLogsEachEntry) {
    WriteText(SaveDir() / "player.sav", "{}");
    WriteText(SaveDir() / "currencies.sav", "{}");
    WriteText(SaveDir() / "old" / "x.sav", "{}");
    WriteText(DataDir() / "preferences.json", "{}");
    std::filesystem::permissions(SaveDir() / "player.sav", std::filesystem::perms::owner_read);
    LogCapture log;

    Rollshot::Data::SaveUtils::ClearSaveOnDisk();

    std::string folder = DataDir().string() + "/Save/";
    EXPECT_EQ(log.Messages(LogLevel::Info), (std::vector<std::string>{
                                                folder + "currencies.sav deleted...",
                                                folder + "player.sav deleted...",
                                                folder + "old/x.sav deleted...",
                                                folder + "old deleted",
                                                folder + " deleted",
                                                "Save on disk deleted",
                                            }));
    EXPECT_FALSE(std::filesystem::exists(SaveDir()));
    EXPECT_TRUE(std::filesystem::exists(DataDir() / "preferences.json"));
}

TEST_F(SaveUtilsTest, ClearSaveOnDiskWithoutAFolderOnlyReportsIt) {
    LogCapture log;
    EXPECT_NO_THROW(Rollshot::Data::SaveUtils::ClearSaveOnDisk());
    EXPECT_EQ(log.Messages(LogLevel::Info), std::vector<std::string>{"Save on disk deleted"});
}

}  // namespace
}  // namespace RollshotTests
