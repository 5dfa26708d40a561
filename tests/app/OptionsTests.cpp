#include <gtest/gtest.h>

#include "src/app/Options.h"

using Rollshot::App::ParseOptions;

TEST(OptionsTest, ReadsEveryOption) {
    auto r = ParseOptions({"--headless", "--scene", "Sandbox", "--frames", "120", "--seed", "7",
                           "--data-dir", "/tmp/x", "--assets", "a", "--record", "run.rsir"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "Sandbox");
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.assetsDir, "a");
    EXPECT_EQ(r.options.recordFile, "run.rsir");
    EXPECT_EQ(ParseOptions({"--replay", "bug.rsir"}).options.replayFile, "bug.rsir");
    auto window = ParseOptions({"--window", "1280x720"}).options.window;
    ASSERT_TRUE(window);
    EXPECT_EQ(window->width, 1280);
    EXPECT_EQ(window->height, 720);
}

TEST(OptionsTest, BadCommandLinesGiveOneClearLine) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--fast"}, "unknown option '--fast'"},
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "ten"}, "--frames needs a positive whole number, not 'ten'"},
        {{"--frames", "0"}, "--frames needs a positive whole number, not '0'"},
        {{"--scene", "--headless"}, "--scene needs a scene name"},
        {{"--seed", "-3"}, "--seed needs a whole number, not '-3'"},
        {{"--headless", "--screenshot", "a.png"},
         "--screenshot needs a window; leave out --headless"},
        {{"--record"}, "--record needs a file name"},
        {{"--window", "1280"},
         "--window needs WIDTHxHEIGHT in pixels, each 160 to 8192, not '1280'"},
        {{"--window", "0x720"},
         "--window needs WIDTHxHEIGHT in pixels, each 160 to 8192, not '0x720'"},
        {{"--window", "99999x720"},
         "--window needs WIDTHxHEIGHT in pixels, each 160 to 8192, not '99999x720'"},
        {{"--headless", "--window", "640x480"}, "--window needs a window; leave out --headless"},
        {{"--record", "a", "--replay", "b"}, "--record and --replay cannot go together"},
        {{"--replay", "b", "--seed", "3"},
         "--replay takes the scene, seed, length and saved data from its file; leave out "
         "--scene, --seed, --frames and --data-dir"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
    }
}
