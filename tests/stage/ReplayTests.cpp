#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/stage/RoomTestDriver.h"
#include "src/gameplay/stage/StateHash.h"
#include "tests/stage/StageWorld.h"

namespace {

using namespace StageTest;
using Engine::PointerPhase;
using Engine::Vec2;

// A touch on the screen at a frame: the player's hands.
struct Touch {
    int frame;
    PointerPhase phase;
    Vec2 position;
};

// A thumb on the stick: lands in the lower middle of the screen, pushes right, holds, swings
// up, holds, and lifts.
std::vector<Touch> ThumbScript() {
    return {{30, PointerPhase::Down, {540, 500}},  {32, PointerPhase::Move, {610, 500}},
            {34, PointerPhase::Move, {690, 500}},  {150, PointerPhase::Move, {540, 650}},
            {260, PointerPhase::Move, {400, 520}}, {330, PointerPhase::Up, {400, 520}},
            {700, PointerPhase::Down, {540, 500}}, {702, PointerPhase::Move, {540, 380}},
            {820, PointerPhase::Up, {540, 380}}};
}

// The headless platform with a player's hands on the screen.
class ScriptedHands : public Engine::FixedStepPlatform {
public:
    explicit ScriptedHands(std::vector<Touch> script)
        : FixedStepPlatform(FrameDelta), _script(std::move(script)) {}
    void PollInput(Engine::Runtime& engine) override {
        ++_frame;
        Engine::Input& input = engine.Service<Engine::Input>();
        for (const Touch& t : _script) {
            if (t.frame != _frame) {
                continue;
            }
            switch (t.phase) {
                case PointerPhase::Down:
                    input.PointerDown(0, t.position);
                    break;
                case PointerPhase::Move:
                    input.PointerMove(0, t.position);
                    break;
                case PointerPhase::Up:
                    input.PointerUp(0, t.position);
                    break;
            }
        }
    }

private:
    std::vector<Touch> _script;
    int _frame = 0;
};

constexpr int kFrames = 2400;

struct Outcome {
    uint64_t hash = 0;
    Engine::Vec3 heroAt;
    std::vector<std::string> hashLines;
    bool stageComplete = false;
};

// Plays the authored room test (both rooms of the test stage, the hero armed) on `platform`.
Outcome Play(std::unique_ptr<Engine::Platform> platform,
             const std::function<void(std::optional<uint64_t>)>& atEnd = nullptr) {
    Engine::LogCapture log;
    StageWorld world(std::move(platform));
    StageSettings settings;
    settings.ownStage = false;
    settings.stageIndex = 1;
    world.Start(settings, /*armed=*/true);
    world.Frames(kFrames);
    Outcome out;
    std::optional<uint64_t> hash = Rollshot::Stage::RunStateHash::Instance().Current();
    EXPECT_TRUE(hash.has_value());
    out.hash = hash.value_or(0);
    out.heroAt = world.hero->GetTransform().Position();
    out.stageComplete = world.driver->StageComplete();
    for (const std::string& line : log.Messages(Engine::LogLevel::Info)) {
        if (line.starts_with("state hash ")) {
            out.hashLines.push_back(line);
        }
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0);
    if (atEnd) {
        atEnd(hash);
    }
    return out;
}

Outcome Replay(const Engine::InputRecording& recording) {
    return Play(std::make_unique<Engine::ReplayPlatform>(
        std::make_unique<Engine::FixedStepPlatform>(FrameDelta), recording));
}

TEST(ReplayTest, ARecordedRunWithTheStickReplaysToTheSameHashesAndOneChangedFrameShows) {
    Testing::TempDir dir;
    std::filesystem::path file = dir / "run.rsir";
    auto recorder = std::make_unique<Engine::RecordingPlatform>(
        std::make_unique<ScriptedHands>(ThumbScript()),
        std::make_unique<Engine::InputRecordingWriter>(
            file, Engine::RecordingHeader{7, 0, 0, 0, "RoomTest"}));
    Engine::RecordingPlatform* writer = recorder.get();
    Outcome played = Play(std::move(recorder),
                          [&](std::optional<uint64_t> hash) { writer->Writer()->Finish(hash); });
    // Two rooms, each hashed as it starts and completes, and the end.
    ASSERT_TRUE(played.stageComplete);
    ASSERT_EQ(played.hashLines.size(), 4u);

    Engine::InputRecording recording = Engine::InputRecording::Read(file);
    EXPECT_EQ(recording.endCheck, played.hash);
    EXPECT_GE(recording.frames.size(), static_cast<size_t>(kFrames));

    Outcome replayed = Replay(recording);
    EXPECT_EQ(replayed.hash, played.hash);
    EXPECT_EQ(replayed.hashLines, played.hashLines);
    EXPECT_EQ(replayed.heroAt.x, played.heroAt.x);
    EXPECT_EQ(replayed.heroAt.z, played.heroAt.z);

    // The hero really walked: standing still plays out otherwise (a strong enough hero may end
    // both runs the same way, so the hashes along the way are compared).
    Outcome still = Play(std::make_unique<ScriptedHands>(std::vector<Touch>{}));
    EXPECT_NE(still.hashLines, played.hashLines);

    // The swing up at one frame goes left instead.
    Engine::InputRecording changed = recording;
    bool found = false;
    for (Engine::RecordedFrame& frame : changed.frames) {
        for (Engine::InputChange& c : frame.changes) {
            if (c.kind == Engine::InputChange::Kind::Pointer && c.position == Vec2{540, 650}) {
                c.position = {390, 500};
                found = true;
            }
        }
    }
    ASSERT_TRUE(found) << "the recording lost the swing up";
    Outcome other = Replay(changed);
    EXPECT_NE(other.hash, played.hash);
    EXPECT_NE(other.hashLines.back(), played.hashLines.back());
}

// The same recording must end with the same hashes on every target the game ships on (float
// code, libm and the compiler's contractions differ between them). One target records to the
// file named by ROLLSHOT_CROSS_REPLAY, another replays it: scripts/test-armhf records on x86-64
// and replays under qemu-arm. Without the variable there is nothing to compare with.
TEST(ReplayTest, ARunRecordedOnOneTargetReplaysToTheSameHashesOnAnother) {
    const char* named = std::getenv("ROLLSHOT_CROSS_REPLAY");
    if (named == nullptr || *named == '\0') {
        GTEST_SKIP() << "ROLLSHOT_CROSS_REPLAY names no recording to write or to check";
    }
    std::filesystem::path file = named;
    if (!std::filesystem::exists(file)) {
        auto recorder = std::make_unique<Engine::RecordingPlatform>(
            std::make_unique<ScriptedHands>(ThumbScript()),
            std::make_unique<Engine::InputRecordingWriter>(
                file, Engine::RecordingHeader{7, 0, 0, 0, "RoomTest"}));
        Engine::RecordingPlatform* writer = recorder.get();
        Outcome played = Play(std::move(recorder), [&](std::optional<uint64_t> hash) {
            writer->Writer()->Finish(hash);
        });
        ASSERT_TRUE(played.stageComplete);
        std::ofstream lines(file.string() + ".hashes");
        for (const std::string& line : played.hashLines) {
            lines << line << '\n';
        }
        return;
    }
    Engine::InputRecording recording = Engine::InputRecording::Read(file);
    ASSERT_TRUE(recording.endCheck.has_value());
    std::vector<std::string> recordedLines;
    std::ifstream lines(file.string() + ".hashes");
    for (std::string line; std::getline(lines, line);) {
        recordedLines.push_back(line);
    }
    Outcome replayed = Replay(recording);
    EXPECT_EQ(replayed.hashLines, recordedLines);
    EXPECT_EQ(replayed.hash, *recording.endCheck)
        << std::hex << "recorded " << *recording.endCheck << ", replayed " << replayed.hash;
}

}  // namespace
