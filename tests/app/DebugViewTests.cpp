#include <gtest/gtest.h>

#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/render/DebugDraw.h"
#include "src/app/Game.h"
#include "tests/support/Content.h"
#include "tests/support/TempDir.h"

namespace {

TEST(DebugViewTest, TheSandboxShowsItsCollidersAndItsNavigationMesh) {
    Testing::TempDir data;
    Engine::Runtime runtime;
    runtime.SetPersistentDataPath(data.Path());
    Rollshot::App::RegisterGameTypes();
    Engine::AssetDatabase::Install(runtime, ROLLSHOT_ASSETS_DIR);
    Engine::Physics::Instance().SetCollisionMatrix(Testing::GameCollisionMatrix());
    Rollshot::App::InstallStartupHooks(runtime);
    runtime.LoadSceneNow("Sandbox");
    runtime.Frame();

    Engine::DebugDraw& draw = Engine::DebugDraw::Instance();
    draw.BeginFrame();
    EXPECT_EQ(draw.ShapeCount(), 0) << "nothing is collected while the view is off";
    draw.SetEnabled(true);
    draw.BeginFrame();
    std::vector<Engine::DebugLine> lines;
    draw.BuildLines(lines);
    int colliders = 0, mesh = 0;
    for (const Engine::DebugLine& line : lines) {
        colliders += line.color.g > 0.9f;  // green and yellow
        mesh += line.color.b > 0.9f;       // blue
    }
    EXPECT_GT(colliders, 50);
    EXPECT_GT(mesh, 10);
}

}  // namespace
