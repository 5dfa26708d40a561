#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/input/InputRecording.h"
#include "src/app/Options.h"

namespace Engine {
class Platform;
class Runtime;
}  // namespace Engine

namespace Rollshot::App {

// --record and --replay: the run's inputs go to a file, or come from one. A replay runs with the
// recorded seed and scene, only on the content it was recorded with, and must end with the
// recorded state hash.
class RunReplay {
public:
    // Reads --replay's file and checks it against the content in `assets`; throws with one line
    // (the file and what is wrong) for a missing, damaged or foreign file. `firstScene`: where
    // a run starts when the command line names no scene.
    RunReplay(const Options& options, const std::filesystem::path& assets,
              const std::string& firstScene);
    ~RunReplay();
    RunReplay(const RunReplay&) = delete;
    RunReplay& operator=(const RunReplay&) = delete;

    bool Replaying() const { return _replay.has_value(); }
    bool Recording() const { return _recording; }
    // What the run starts with: the file's when replaying, the command line's otherwise.
    uint64_t Seed() const { return _header.seed; }
    const std::string& Scene() const { return _header.scene; }

    // The data folder the run uses. A replay gets a fresh one holding the saved data it was
    // recorded with (the player's own saves are never touched); a recording keeps the files in
    // `wanted` as the run starts from them. Throws with one line.
    std::filesystem::path DataDir(const std::filesystem::path& wanted);

    // Puts the recorder or the replayer between the runtime and `platform` (none: headless).
    // Call with the runtime not made yet; throws when --record's file cannot be written.
    std::unique_ptr<Engine::Platform> Wrap(std::unique_ptr<Engine::Platform> platform);
    // With the runtime made: the recorded screen size for a headless replay.
    void Prepare(Engine::Runtime& runtime);
    // At the end of the run, with its final state hash: closes the recording, or checks the
    // replay's end. Returns the one line of a failed replay, empty when all is well.
    std::string Finish(std::optional<uint64_t> endHash);

private:
    std::string _file;
    Engine::RecordingHeader _header;
    std::optional<Engine::InputRecording> _replay;
    bool _recording = false;
    std::unique_ptr<Engine::InputRecordingWriter> _writer;
    std::filesystem::path _replayDataDir;  // made for the replay, removed after it
    Engine::RecordingPlatform* _recorder = nullptr;
    Engine::ReplayPlatform* _replayer = nullptr;
};

}  // namespace Rollshot::App
