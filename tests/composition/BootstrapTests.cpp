#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/composition/Composition.h"
#include "src/composition/ProjectInitializer.h"

using namespace Engine;

namespace {

std::filesystem::path AssetsDir() {
    return ROLLSHOT_DEMO_ASSETS;
}

// The demo content: its own project context template and the Bootstrap scene.
TEST(Bootstrap, TheDemoSceneBindsInjectsAndGetsReady) {
    Rollshot::Composition::RegisterTypes();
    LogCapture log;
    Runtime runtime;
    Rollshot::Composition::Install(runtime);
    AssetDatabase::Install(runtime, AssetsDir());
    runtime.LoadSceneNow("Bootstrap");
    runtime.RunFrames(120);

    std::vector<std::string> expected{
        "DemoHud: created",
        "DemoProjectContext: bound RoutineRunner",
        "DemoProjectContext: bound DemoClock",
        "DemoScoreBoard: injected _clock, ready",
        "DemoSceneContext: bound DemoScoreBoard",
        "DemoHud: injected _scoreBoard, _camera (MainCamera), _runner; ready",
        "DemoCamera: bound as MainCamera",
        "DemoHud: one second of real time passed (60 frames)",
    };
    EXPECT_EQ(log.Messages(LogLevel::Info), expected);
    EXPECT_TRUE(log.Messages(LogLevel::Warning).empty());
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    EXPECT_TRUE(log.Messages(LogLevel::Exception).empty());

    // The project context and its routine runner outlive the scene.
    SceneObject* project = Rollshot::Composition::ProjectInitializer::Instance().ProjectContext();
    ASSERT_NE(project, nullptr);
    runtime.LoadScene("Bootstrap");
    runtime.Frame();
    EXPECT_EQ(Rollshot::Composition::ProjectInitializer::Instance().ProjectContext(), project);
    EXPECT_NE(project->Find("RoutineRunner"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "DemoCamera: unbound"));
    EXPECT_TRUE(log.Messages(LogLevel::Exception).empty());
}

}  // namespace
