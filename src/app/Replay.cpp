#include "src/app/Replay.h"

#include <stdlib.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"
#include "src/gameplay/stage/StateHash.h"

namespace Rollshot::App {
namespace {

// The runtime's random source starts from this seed when none is given.
constexpr uint64_t kDefaultSeed = 1;

// What of the data folder a run starts from and a replay carries: saved progress, preferences,
// the terms the player accepted. Never the backend's settings, session token or queued events:
// a replay is a file players send around, and secrets must not travel in it.
bool KeptInReplay(const std::string& path) {
    return path.starts_with("Save/") || path == "preferences.json" || path == "Backend/terms.json";
}

std::string Hex(uint64_t v) {
    return Rollshot::Stage::FormatStateHash(v);
}

}  // namespace

RunReplay::RunReplay(const Options& options, const std::filesystem::path& assets,
                     const std::string& firstScene) {
    if (!options.recordFile && !options.replayFile) {
        return;
    }
    uint64_t content = Engine::HashFolder(assets);
    if (options.replayFile) {
        _file = *options.replayFile;
        _replay = Engine::InputRecording::Read(_file);
        _header = _replay->header;
        if (_header.contentHash != content) {
            throw Engine::RecordingError(_file + ": recorded with other content (content hash " +
                                         Hex(_header.contentHash) + "; " + assets.string() +
                                         " has " + Hex(content) + ")");
        }
        return;
    }
    _file = *options.recordFile;
    _recording = true;
    _header.seed = options.seed.value_or(kDefaultSeed);
    _header.contentHash = content;
    _header.scene = options.scene.value_or(firstScene);
}

RunReplay::~RunReplay() {
    if (!_replayDataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(_replayDataDir, ec);
    }
}

std::filesystem::path RunReplay::DataDir(const std::filesystem::path& wanted) {
    if (_recording) {
        _header.files = Engine::SnapshotFolder(wanted, KeptInReplay);
        return wanted;
    }
    if (!_replay) {
        return wanted;
    }
    std::string pattern =
        (std::filesystem::temp_directory_path() / "rollshot-replay-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        throw Engine::RecordingError(pattern + ": cannot make a folder for the replay's data");
    }
    _replayDataDir = pattern;
    // A replay plays offline: it must not reach the backend (and send a player's run again).
    for (const char* name : {"ROLLSHOT_BACKEND_ENVIRONMENT", "ROLLSHOT_BACKEND_URL",
                             "ROLLSHOT_CLIENT_ID", "ROLLSHOT_CLIENT_SECRET"}) {
        unsetenv(name);
    }
    Engine::RestoreFolder(_header.files, _replayDataDir);
    return _replayDataDir;
}

std::unique_ptr<Engine::Platform> RunReplay::Wrap(std::unique_ptr<Engine::Platform> platform) {
    if (!platform && (_recording || _replay)) {
        platform = std::make_unique<Engine::FixedStepPlatform>();
    }
    if (_recording) {
        // The file is made now, so a bad path fails before anything runs; the header is written
        // again once the screen's size is known.
        _writer = std::make_unique<Engine::InputRecordingWriter>(_file, _header);
        auto recorder = std::make_unique<Engine::RecordingPlatform>(std::move(platform));
        _recorder = recorder.get();
        return recorder;
    }
    if (_replay) {
        auto replayer = std::make_unique<Engine::ReplayPlatform>(std::move(platform), *_replay);
        _replayer = replayer.get();
        return replayer;
    }
    return platform;
}

void RunReplay::Prepare(Engine::Runtime& runtime) {
    if (_recorder) {
        _header.screenWidth = Engine::Screen::Width();
        _header.screenHeight = Engine::Screen::Height();
        _writer.reset();
        _recorder->SetWriter(std::make_unique<Engine::InputRecordingWriter>(_file, _header));
    }
    if (_replay && runtime.IsHeadless() && _header.screenWidth > 0 && _header.screenHeight > 0) {
        Engine::Screen::SetSize(_header.screenWidth, _header.screenHeight);
    }
    if (_replay && (Engine::Screen::Width() != _header.screenWidth ||
                    Engine::Screen::Height() != _header.screenHeight)) {
        Engine::Log::Warning("{}: recorded on a {}x{} screen, played on {}x{}; the run may differ",
                             _file, _header.screenWidth, _header.screenHeight,
                             Engine::Screen::Width(), Engine::Screen::Height());
    }
}

std::string RunReplay::Finish(std::optional<uint64_t> endHash) {
    if (_recorder) {
        if (Engine::InputRecordingWriter* writer = _recorder->Writer()) {
            writer->Finish(endHash);
            Engine::Log::Info("recorded {} frames to {}", writer->FrameCount(), _file);
        }
        return {};
    }
    if (!_replayer) {
        return {};
    }
    if (!_replayer->Finished()) {
        Engine::Log::Info("replay stopped after {} of {} frames", _replayer->FramesPlayed(),
                          _replay->frames.size());
        return {};
    }
    std::optional<uint64_t> recorded = _replay->endCheck;
    if (recorded && endHash && *recorded != *endHash) {
        return "replay " + _file + " ended with state hash " + Hex(*endHash) + ", recorded with " +
               Hex(*recorded);
    }
    if (recorded.has_value() != endHash.has_value()) {
        return "replay " + _file + " ended " + (endHash ? "with" : "without") +
               " a state hash, recorded " + (recorded ? "with" : "without") + " one";
    }
    Engine::Log::Info("replay of {} frames matched{}", _replay->frames.size(),
                      recorded ? " the recorded end " + Hex(*recorded) : std::string());
    return {};
}

}  // namespace Rollshot::App
