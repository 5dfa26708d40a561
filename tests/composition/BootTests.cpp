#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/backend/IAnalyticsManager.h"
#include "src/backend/ICorvash.h"
#include "src/backend/ITermsOfService.h"
#include "src/composition/InjectionContainer.h"
#include "src/composition/ProjectInitializer.h"
#include "src/data/CurrencyModel.h"
#include "src/data/PlayerModel.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/toolbox/RoutineRunner.h"
#include "tests/backend/FakeBackend.h"
#include "tests/backend/GameWorld.h"
#include "tests/support/TempDir.h"

using Engine::LogCapture;
using Engine::LogLevel;
using Rollshot::Composition::InjectionContainer;
using Rollshot::Data::CurrencyModel;
using Rollshot::Data::PlayerModel;
using Testing::FakeBackend;
using Testing::GameWorld;

namespace {

Rollshot::Composition::Injector& TheInjector() {
    return InjectionContainer::Instance().Injector();
}

TEST(BootTest, AFirstStartMakesANewPlayerWithTheDefaultHeroAndGoesStraightHome) {
    Testing::TempDir data;
    FakeBackend backend;
    Testing::WriteBackendSettings(data.Path(), backend.Url());
    LogCapture log;
    GameWorld world(data.Path());
    world.Boot();

    auto* player = TheInjector().Get<PlayerModel>();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->IsNewPlayer());
    ASSERT_NE(player->GetHero("ranger"), nullptr);
    EXPECT_EQ(player->GetHero("ranger")->Level(), 1);
    EXPECT_EQ(player->PlayerSave().SelectedHero(), "ranger");
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);

    // Everything the project binds, each under its own type, the wrapper under its three.
    EXPECT_EQ(player, world.Project()->PlayerModel());
    EXPECT_EQ(TheInjector().Get<CurrencyModel>(), world.Project()->CurrencyModel());
    auto* info = TheInjector().Get<Rollshot::Stage::GameInfo>();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->SelectedStageIndex(), -1);
    EXPECT_TRUE(info->Rooms().empty());
    auto* wrapper = world.Wrapper();
    EXPECT_EQ(TheInjector().Get<Rollshot::Backend::IAnalyticsManager>(), wrapper);
    EXPECT_EQ(TheInjector().Get<Rollshot::Backend::ITermsOfService>(), wrapper);
    EXPECT_EQ(TheInjector().Get<Rollshot::Backend::ICorvash>(), wrapper);
    auto* runner = TheInjector().Get<Rollshot::Toolbox::RoutineRunner>();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(runner->GetSceneObject().Name(), "RoutineRunner");

    EXPECT_FALSE(std::filesystem::exists(data / "Save" / "player.sav"));
    world.RunFrames(1);
    EXPECT_TRUE(std::filesystem::exists(data / "Save" / "player.sav"));
    EXPECT_TRUE(world.AtHome());
    EXPECT_EQ(world.Terms().presented, 0);
    EXPECT_TRUE(log.Messages(LogLevel::Error).empty());
    EXPECT_TRUE(log.Messages(LogLevel::Exception).empty());
    // The routine runner came along to the home scene; the project context is still the one.
    EXPECT_EQ(TheInjector().Get<Rollshot::Toolbox::RoutineRunner>(), runner);
    EXPECT_TRUE(runner->IsActiveAndEnabled());
}

TEST(BootTest, AReturningPlayerKeepsProgressAndGoesHomeOnlyOnceTheTermsAreAccepted) {
    Testing::TempDir data;
    FakeBackend backend;
    Testing::WriteBackendSettings(data.Path(), backend.Url());
    {
        GameWorld world(data.Path());
        world.Boot();
        ASSERT_TRUE(world.RunUntil(
            [&] { return world.Wrapper()->GetSession()->GetCurrentPlayer() != nullptr; }));
        TheInjector().Get<CurrencyModel>()->ChangeCurrency("coins", 40);
        TheInjector().Get<PlayerModel>()->IncrementTopStage();
        world.RunFrames(1);
    }  // quitting writes what changed
    ASSERT_TRUE(std::filesystem::exists(data / "Save" / "currencies.sav"));

    GameWorld world(data.Path());
    world.Boot();
    auto* player = TheInjector().Get<PlayerModel>();
    EXPECT_FALSE(player->IsNewPlayer());
    EXPECT_EQ(player->PlayerSave().TopStageIndex(), 1);
    EXPECT_EQ(TheInjector().Get<CurrencyModel>()->GetValue("coins"), 40);
    ASSERT_TRUE(world.RunUntil([&] { return world.Terms().Waiting(); }));
    world.RunFrames(5);
    EXPECT_EQ(world.SceneName(), "Boot");
    world.Terms().Answer(true);
    ASSERT_TRUE(world.RunUntil([&] { return world.AtHome(); }));
}

TEST(BootTest, LaterScenesFindTheProjectServicesAndMakeNoSecondProjectContext) {
    Testing::TempDir data;
    GameWorld world(data.Path());
    world.Boot();
    world.RunFrames(2);
    ASSERT_TRUE(world.AtHome());
    Engine::SceneObject* project =
        Rollshot::Composition::ProjectInitializer::Instance().ProjectContext();
    PlayerModel* player = TheInjector().Get<PlayerModel>();
    world.Runtime().LoadScene("Sandbox");
    world.RunFrames(3);
    ASSERT_EQ(world.SceneName(), "Sandbox");
    EXPECT_EQ(Rollshot::Composition::ProjectInitializer::Instance().ProjectContext(), project);
    EXPECT_EQ(TheInjector().Get<PlayerModel>(), player);
    int projects = 0;
    for (const auto& root : world.Runtime().PersistentScene().Roots()) {
        projects += root->GetComponent<Rollshot::Composition::ProjectContext>() != nullptr;
    }
    EXPECT_EQ(projects, 1);
}

TEST(BootTest, AProjectContextWithoutItsReferencesSaysWhichIsMissing) {
    Testing::TempDir dir;
    std::filesystem::copy(std::getenv("ROLLSHOT_ASSETS"), dir / "assets",
                          std::filesystem::copy_options::recursive);
    std::ofstream(dir / "assets" / "resources" / "ProjectContext.json")
        << R"({"name": "ProjectContext", "components": [
                {"type": "SaveManager", "autoSave": true},
                {"type": "ProjectContext", "saveManager": "#",
                 "heroConfigData": "@data/heroes/config"}]})";
    setenv("ROLLSHOT_ASSETS", (dir / "assets").c_str(), 1);
    LogCapture log;
    {
        GameWorld world(dir / "data");
        world.Boot();
    }
    setenv("ROLLSHOT_ASSETS", ROLLSHOT_ASSETS_DIR, 1);
    bool said = false;
    for (const auto& entry : log.Entries()) {
        said = said ||
               entry.message.find("ProjectContext: lantrelWrapper is not set") != std::string::npos;
    }
    EXPECT_TRUE(said);
}

}  // namespace
