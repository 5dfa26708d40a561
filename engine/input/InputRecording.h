#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Hash.h"
#include "engine/core/Platform.h"
#include "engine/input/Input.h"

namespace Engine {

// A file a run starts with (saved progress), by its path relative to its folder ('/' separators).
struct RecordedFile {
    std::string path;
    std::string bytes;
    bool operator==(const RecordedFile&) const = default;
};

// What a run starts from, besides its input: a replay only matches when all of it matches.
struct RecordingHeader {
    uint64_t seed = 0;
    uint64_t contentHash = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    std::string scene;
    std::vector<RecordedFile> files;
    bool operator==(const RecordingHeader&) const = default;
};

// Every regular file under `folder` (none when it does not exist) whose relative path `keep`
// accepts (all when none), in path order. Throws RecordingError when there is more than a replay
// should carry or a file cannot be read.
std::vector<RecordedFile> SnapshotFolder(
    const std::filesystem::path& folder,
    const std::function<bool(const std::string&)>& keep = nullptr);
// Writes `files` under `folder`. Throws RecordingError for a path that would leave the folder.
void RestoreFolder(const std::vector<RecordedFile>& files, const std::filesystem::path& folder);

// A recording that cannot be read: the message names the file and what is wrong.
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One frame of a run: its real delta and the input changes delivered in it.
struct RecordedFrame {
    float delta = 0;
    std::vector<InputChange> changes;
};

// A whole recorded run. The file: a header (magic, format version, the header's fields), then
// the frames as a stream of records (a run of frames without input, a frame with its changes,
// a new frame delta), then an end record (the frame count and an optional check value the game
// chose, such as its final state hash) and a checksum of everything before it.
struct InputRecording {
    static constexpr char Magic[4] = {'R', 'S', 'I', 'R'};
    static constexpr uint16_t FormatVersion = 1;

    RecordingHeader header;
    std::vector<RecordedFrame> frames;
    std::optional<uint64_t> endCheck;

    // Throws RecordingError for a file that is missing, foreign, from another format version,
    // cut short or damaged.
    static InputRecording Read(const std::filesystem::path& file);
    void Write(const std::filesystem::path& file) const;
};

// Writes a recording as the run goes, frame by frame, so a run that dies still leaves its
// frames behind (such a file reads as cut short).
class InputRecordingWriter {
public:
    // Throws RecordingError when the file cannot be made.
    InputRecordingWriter(std::filesystem::path file, const RecordingHeader& header);
    ~InputRecordingWriter();
    InputRecordingWriter(const InputRecordingWriter&) = delete;
    InputRecordingWriter& operator=(const InputRecordingWriter&) = delete;

    void AddFrame(float delta, std::span<const InputChange> changes);
    // Writes the end record and closes the file; frames added later are dropped.
    void Finish(std::optional<uint64_t> endCheck);
    int FrameCount() const { return _frames; }
    const std::filesystem::path& File() const { return _file; }

private:
    void FlushEmpty();
    void Put(std::span<const uint8_t> bytes);

    std::filesystem::path _file;
    std::ofstream _out;
    Fnv1a64 _checksum;
    std::vector<uint8_t> _bytes;
    int _frames = 0;
    uint64_t _emptyRun = 0;
    std::optional<float> _delta;
    bool _finished = false;
};

// Stands between the runtime and the real platform while a run is recorded: everything passes
// through, and each frame's delta and delivered input go to the writer (none until one is set:
// the header may need what is only known once the engine runs, such as the screen's size).
class RecordingPlatform : public Platform {
public:
    RecordingPlatform(std::unique_ptr<Platform> inner,
                      std::unique_ptr<InputRecordingWriter> writer = nullptr);
    void SetWriter(std::unique_ptr<InputRecordingWriter> writer) { _writer = std::move(writer); }
    ~RecordingPlatform() override;

    double BeginFrame(const TimeState& time) override;
    void PollInput(Runtime& engine) override;
    void Render(Runtime& engine) override { _inner->Render(engine); }
    bool QuitRequested() const override { return _inner->QuitRequested(); }
    bool IsHeadless() const override { return _inner->IsHeadless(); }

    InputRecordingWriter* Writer() { return _writer.get(); }

private:
    std::unique_ptr<Platform> _inner;
    std::unique_ptr<InputRecordingWriter> _writer;
    Input* _input = nullptr;
    float _delta = 0;
};

// Plays a recording back: the runtime gets the recorded frame deltas and the input service the
// recorded changes, frame by frame; the real platform still paces, draws and may be closed, but
// its input is ignored. Asks to quit once the last recorded frame has run.
class ReplayPlatform : public Platform {
public:
    ReplayPlatform(std::unique_ptr<Platform> inner, InputRecording recording);
    ~ReplayPlatform() override;

    double BeginFrame(const TimeState& time) override;
    void PollInput(Runtime& engine) override;
    void Render(Runtime& engine) override { _inner->Render(engine); }
    bool QuitRequested() const override { return Finished() || _inner->QuitRequested(); }
    bool IsHeadless() const override { return _inner->IsHeadless(); }

    bool Finished() const { return _next >= _recording.frames.size(); }
    size_t FramesPlayed() const { return _next; }
    const InputRecording& Recording() const { return _recording; }

private:
    std::unique_ptr<Platform> _inner;
    InputRecording _recording;
    Input* _input = nullptr;
    size_t _frame = 0;  // the frame whose input the next dispatch delivers
    size_t _next = 0;   // frames begun
};

}  // namespace Engine
