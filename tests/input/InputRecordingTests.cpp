#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "tests/support/TempDir.h"

using namespace Engine;

namespace {

using Kind = InputChange::Kind;

InputChange Pointer(PointerPhase phase, int id, Vec2 p) {
    return {Kind::Pointer, phase, phase != PointerPhase::Up, 0, id, p};
}

InputRecording Sample() {
    InputRecording rec;
    rec.header = {
        42,         0x0123456789abcdefull,
        1080,       1920,
        "RoomTest", {{"Save/player.sav", "{\"Heroes\": {}}"}, {"prefs", std::string("a\0b", 3)}}};
    rec.frames.resize(100, RecordedFrame{1.0f / 60.0f, {}});
    rec.frames[3].changes = {Pointer(PointerPhase::Down, 0, {540.5f, 300.25f})};
    rec.frames[4].changes = {Pointer(PointerPhase::Move, 0, {600, 320}),
                             Pointer(PointerPhase::Down, -1, {-3.5f, 1e6f})};
    rec.frames[50].changes = {
        {Kind::Key, {}, true, static_cast<uint8_t>(Key::Space), 0, {}},
        {Kind::Button, {}, true, static_cast<uint8_t>(GamepadButton::Start), 0, {}},
        {Kind::Mouse, {}, false, 0, 0, {10, 20}},
        {Kind::Stick, {}, false, 0, 0, {-0.5f, 0.75f}},
        {Kind::Connected, {}, true, 0, 0, {}},
        {Kind::Release, {}, false, 0, 0, {}}};
    // A window's frames are not all the same length.
    for (int i = 60; i < 70; ++i) {
        rec.frames[i].delta = 0.016f + static_cast<float>(i) * 1e-4f;
    }
    rec.frames[99].changes = {Pointer(PointerPhase::Up, 0, {601, 321})};
    rec.endCheck = 0xfeedfacecafebeefull;
    return rec;
}

std::vector<char> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& file, const std::vector<char>& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ReadError(const std::filesystem::path& file) {
    try {
        InputRecording::Read(file);
    } catch (const RecordingError& e) {
        return e.what();
    }
    return "(read without an error)";
}

TEST(InputRecording, AFileReadsBackAsTheRecordingWrittenAndStaysCompact) {
    Testing::TempDir dir;
    InputRecording rec = Sample();
    rec.Write(dir / "run.rsir");
    InputRecording back = InputRecording::Read(dir / "run.rsir");
    EXPECT_EQ(back.header, rec.header);
    EXPECT_EQ(back.endCheck, rec.endCheck);
    ASSERT_EQ(back.frames.size(), rec.frames.size());
    for (size_t i = 0; i < rec.frames.size(); ++i) {
        EXPECT_EQ(back.frames[i].delta, rec.frames[i].delta) << "frame " << i;
        EXPECT_EQ(back.frames[i].changes, rec.frames[i].changes) << "frame " << i;
    }
    // Quiet frames of the same length cost nothing each.
    EXPECT_LT(std::filesystem::file_size(dir / "run.rsir"), 300u);

    rec.endCheck.reset();
    rec.frames.clear();
    rec.Write(dir / "empty.rsir");
    back = InputRecording::Read(dir / "empty.rsir");
    EXPECT_TRUE(back.frames.empty());
    EXPECT_FALSE(back.endCheck.has_value());
}

TEST(InputRecording, ForeignCutShortAndDamagedFilesAreRefusedWithTheirName) {
    Testing::TempDir dir;
    Sample().Write(dir / "good.rsir");
    const std::vector<char> good = ReadBytes(dir / "good.rsir");
    struct Case {
        const char* name;
        std::vector<char> bytes;
        const char* message;
    };
    std::vector<Case> cases;
    cases.push_back({"text", {'h', 'e', 'l', 'l', 'o', '\n'}, "not a Rollshot replay"});
    cases.push_back({"nothing", {}, "not a Rollshot replay"});
    std::vector<char> version = good;
    version[4] = 9;
    cases.push_back({"version", version, "replay format 9, this build reads format 1"});
    for (size_t keep : {size_t{7}, size_t{30}, good.size() / 2, good.size() - 1}) {
        cases.push_back({"cut", std::vector<char>(good.begin(), good.begin() + keep), "cut short"});
    }
    // Any single changed byte past the magic and version is caught.
    for (size_t at = 6; at < good.size(); at += 7) {
        std::vector<char> flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x10);
        cases.push_back({"flipped", flipped, ""});
    }
    std::vector<char> longer = good;
    longer.push_back(0);
    cases.push_back({"longer", longer, "damaged or cut short"});
    for (const Case& c : cases) {
        std::filesystem::path file = dir / (std::string(c.name) + ".rsir");
        WriteBytes(file, c.bytes);
        std::string error = ReadError(file);
        EXPECT_TRUE(error.starts_with(file.string() + ": ")) << c.name << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_NE(ReadError(dir / "missing.rsir").find("cannot open the replay"), std::string::npos);
}

TEST(InputRecording, SavedDataComesBackInAFolderAndNeverLeavesIt) {
    Testing::TempDir dir;
    std::filesystem::create_directories(dir / "data" / "Save");
    std::ofstream(dir / "data" / "Save" / "player.sav") << "{\"Level\": 3}";
    std::ofstream(dir / "data" / "prefs") << "music=0";
    std::vector<RecordedFile> files = SnapshotFolder(dir / "data");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].path, "Save/player.sav");
    EXPECT_TRUE(SnapshotFolder(dir / "none").empty());

    RestoreFolder(files, dir / "again");
    EXPECT_EQ(SnapshotFolder(dir / "again"), files);

    for (const char* path : {"../outside", "/etc/evil", "Save/../../x", "", "./a"}) {
        InputRecording rec = Sample();
        rec.header.files = {{path, "x"}};
        EXPECT_THROW(RestoreFolder(rec.header.files, dir / "r"), RecordingError) << path;
        rec.Write(dir / "evil.rsir");
        EXPECT_NE(ReadError(dir / "evil.rsir").find("a file path that leaves its folder"),
                  std::string::npos)
            << path;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "outside"));
}

TEST(InputRecording, ARunCutShortByACrashStillNamesItsFile) {
    Testing::TempDir dir;
    {
        InputRecordingWriter writer(dir / "crash.rsir", Sample().header);
        InputChange down = Pointer(PointerPhase::Down, 0, {1, 2});
        for (int i = 0; i < 100; ++i) {
            writer.AddFrame(0.02f, std::span(&down, 1));
        }
        // No Finish: the run died.
    }
    EXPECT_NE(ReadError(dir / "crash.rsir").find("cut short"), std::string::npos);
}

// What one input saw, to compare two of them.
std::string Describe(const Input& input) {
    std::string s;
    for (const PointerState& p : input.Pointers()) {
        s += "pointer " + std::to_string(p.pointerId) + " at " + std::to_string(p.position.x) +
             "," + std::to_string(p.position.y) + "; ";
    }
    for (const PointerEvent& e : input.PointerEvents()) {
        s += "event " + std::to_string(static_cast<int>(e.phase)) + "; ";
    }
    s += "space " + std::to_string(input.GetKey(Key::Space)) +
         std::to_string(input.GetKeyDown(Key::Space));
    s += " A " + std::to_string(input.GetButtonDown(GamepadButton::A));
    s += " stick " + std::to_string(input.GamepadLeftStick().x) + "," +
         std::to_string(input.GamepadLeftStick().y);
    s += " mouse " + std::to_string(input.MousePosition().x);
    s += " pad " + std::to_string(input.GamepadConnected());
    return s;
}

TEST(InputRecording, WhatAnObserverSawDrivesAnotherInputToTheSameStatesAndFedInputIsIgnored) {
    Input played;
    std::vector<std::vector<InputChange>> frames;
    played.SetObserver([&](std::span<const InputChange> changes) {
        frames.emplace_back(changes.begin(), changes.end());
    });
    std::vector<std::function<void()>> script = {
        [&] {
            played.SetGamepadConnected(true);
            played.PointerDown(0, {100, 100});
        },
        [&] {
            played.PointerMove(0, {150, 120});
            played.SetGamepadLeftStick({0.9f, 0.1f});
            played.KeyDown(Key::Space);
        },
        [&] {
            played.SetMousePosition({7, 8});
            played.GamepadButtonDown(GamepadButton::A);
        },
        [&] { played.ReleaseAll(); },
        [] {},
    };
    std::vector<std::string> seen;
    for (auto& step : script) {
        step();
        played.Dispatch();
        seen.push_back(Describe(played));
    }
    ASSERT_EQ(frames.size(), script.size());

    Input replayed;
    size_t frame = 0;
    replayed.SetSource([&](std::vector<InputChange>& out) {
        out.insert(out.end(), frames[frame].begin(), frames[frame].end());
    });
    for (frame = 0; frame < frames.size(); ++frame) {
        // The player's hands while a replay runs: dropped.
        replayed.PointerDown(3, {999, 999});
        replayed.KeyDown(Key::W);
        replayed.SetGamepadLeftStick({-1, 0});
        replayed.Dispatch();
        EXPECT_EQ(Describe(replayed), seen[frame]) << "frame " << frame;
        EXPECT_FALSE(replayed.GetKey(Key::W));
    }
}

}  // namespace
