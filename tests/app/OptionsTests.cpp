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

    auto bot = ParseOptions({"--bot", "--bot-runs", "20", "--bot-rooms", "1000", "--stage", "0",
                             "--bot-reaction", "250"});
    ASSERT_EQ(bot.error, "");
    EXPECT_TRUE(bot.options.bot);
    EXPECT_EQ(bot.options.botRuns, 20);
    EXPECT_EQ(bot.options.botRooms, 1000);
    EXPECT_EQ(bot.options.stage, 0);
    EXPECT_EQ(bot.options.botReactionMs, 250);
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
        {{"--bot-runs", "3"},
         "--bot-runs, --bot-rooms and --bot-reaction are for the bot; add --bot"},
        {{"--bot", "--bot-reaction", "-5"},
         "--bot-reaction needs milliseconds from 0 to 5000, not '-5'"},
        {{"--bot", "--bot-runs", "0"}, "--bot-runs needs a positive whole number, not '0'"},
        {{"--stage", "-1"}, "--stage needs a stage index (0 or more), not '-1'"},
        {{"--bot", "--replay", "b"},
         "--bot and --replay cannot go together: a replay plays its own input"},
        {{"--bot", "--bot-runs", "2", "--record", "a"},
         "--record records one run; leave out --bot-runs and --bot-rooms"},
        {{"--stage", "2", "--scene", "RoomTest"},
         "--stage plays in GameScene; leave out --scene RoomTest"},
        {{"--stage", "2", "--record", "a"},
         "--record cannot keep --stage yet; record a run from home or a scene"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseOptions(c.args).error, c.error);
    }
}
