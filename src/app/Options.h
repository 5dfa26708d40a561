#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Rollshot::App {

struct WindowSize {
    int width = 0;
    int height = 0;
};

// The executable's command line.
struct Options {
    bool headless = false;
    std::optional<std::string> scene;
    std::optional<int> frames;
    std::optional<uint64_t> seed;
    std::optional<std::string> dataDir;
    std::optional<std::string> screenshot;
    std::optional<std::string> assetsDir;
    std::optional<std::string> recordFile;  // the run's inputs go there
    std::optional<std::string> replayFile;  // the run replays these inputs
    bool bot = false;                       // the bot plays
    std::optional<int> botRuns;             // the bot plays this many runs and tells how they went
    std::optional<int> botRooms;            // ...or runs until this many rooms are cleared
    std::optional<int> botReactionMs;       // the bot's reaction time
    std::optional<int> stage;               // the stage index played, straight in the game scene
    std::optional<WindowSize> window;       // the window's size in pixels; a phone's by default
    bool help = false;
};

struct ParsedOptions {
    Options options;
    std::string error;  // one line; empty when the command line is good
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string Usage();

}  // namespace Rollshot::App
