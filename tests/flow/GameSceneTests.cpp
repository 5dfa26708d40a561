#include <fstream>
#include <sstream>

#include "engine/core/Time.h"
#include "engine/render/VirtualCamera.h"
#include "src/backend/EventQueue.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/flow/GameplayManager.h"
#include "src/input/SingleJoystick.h"
#include "src/ui/HeroStatusScreen.h"
#include "src/ui/PauseScreen.h"
#include "src/ui/StageCompleteScreen.h"
#include "src/ui/TutorialScreen.h"
#include "src/ui/UIFrame.h"
#include "tests/home/HomeWorld.h"

namespace Testing {

using namespace Rollshot;

// The shipped game from home into a stage: the real gameplay scene, its rooms and its screens.
class GameSceneTest : public HomeTest {
protected:
    void Play() {
        Find<Home::HomeManager>()->Play();
        ASSERT_TRUE(world->RunUntil([&] { return world->SceneName() == "GameScene"; }));
        world->RunFrames(2);
        manager = Find<Stage::GameplayManager>();
        ASSERT_NE(manager, nullptr);
        frame = Bound<UI::UIFrame>();
        heroInfo = Bound<Combat::HeroInfo>();
    }
    int RoomCount() { return static_cast<int>(Bound<Stage::GameInfo>()->Rooms().size()); }
    template <typename T>
    bool IsOpen() {
        return frame->Get<T>().IsOpened();
    }
    bool DeathCameraLive() {
        auto& injector = Composition::InjectionContainer::Instance().Injector();
        auto* death = injector.Get<Engine::VirtualCamera>(Stage::InjectConstant::DeathCamera);
        auto* main = injector.Get<Engine::VirtualCamera>(Stage::InjectConstant::MainCamera);
        return death && main && death->GetSceneObject().ActiveSelf() &&
               !main->GetSceneObject().ActiveSelf();
    }
    bool JoystickShown() {
        auto* stick = Bound<Input::SingleJoystick>();
        return stick && stick->GetSceneObject().ActiveSelf();
    }
    // Closes the room's prompts as a player would, once their close buttons wake up.
    void DismissTutorials() {
        while (IsOpen<UI::TutorialScreen>()) {
            auto& tutorial = frame->Get<UI::TutorialScreen>();
            ASSERT_TRUE(world->RunUntil([&] { return tutorial.CloseButton()->interactable; }));
            Click(tutorial.CloseButton());
            world->RunFrames(1);
        }
    }
    // Clears the room being played (every enemy gone, pick-ups collected).
    void ClearRoom() {
        DismissTutorials();
        auto* rooms = Find<Stage::RoomManager>();
        ASSERT_TRUE(world->RunUntil([&] { return rooms->Room() != nullptr; }));
        rooms->ForceComplete();
    }
    void Hit(float points) {
        Combat::DamageInfo hit{nullptr, points};
        manager->HeroController()->ApplyDamage(std::any(hit));
    }
    std::vector<std::pair<std::string, int>> StageEvents() {
        std::vector<std::pair<std::string, int>> events;
        for (const auto& event : world->Wrapper()->Queue()->Events()) {
            if (event.name.rfind("Stage", 0) == 0) {
                events.emplace_back(event.name, event.params.value("StageNumber", -1));
            }
        }
        return events;
    }

    Stage::GameplayManager* manager = nullptr;
    UI::UIFrame* frame = nullptr;
    Combat::HeroInfo* heroInfo = nullptr;
};

TEST_F(GameSceneTest, ClearingEveryRoomRaisesTheTopStageOncePaysThePurseAndGoesHome) {
    int topStage = Player().PlayerSave().TopStageIndex();
    float coins = Wallet().GetValue("coin");
    Play();
    heroInfo->CurrencyModel().ChangeCurrency("coin", 7);
    EXPECT_TRUE(IsOpen<UI::HeroStatusScreen>());
    int rooms = RoomCount();
    ASSERT_GE(rooms, 2);
    for (int room = 0; room < rooms; ++room) {
        EXPECT_EQ(manager->RoomIndex(), room);
        ClearRoom();
        bool last = room + 1 == rooms;
        ASSERT_TRUE(world->RunUntil([&] {
            return last ? IsOpen<UI::StageCompleteScreen>() : IsOpen<UI::RoomCompleteScreen>();
        })) << "room "
            << room;
        EXPECT_FALSE(JoystickShown()) << "the stick hides while a result shows";
        if (!last) {
            EXPECT_FALSE(IsOpen<UI::StageCompleteScreen>());
            Click(frame->Get<UI::RoomCompleteScreen>().ContinueButton());
            world->RunFrames(2);
            EXPECT_FALSE(IsOpen<UI::RoomCompleteScreen>());
            DismissTutorials();  // the next room's prompts hide the stick while they show
            EXPECT_TRUE(JoystickShown());
        }
    }
    EXPECT_FALSE(IsOpen<UI::HeroStatusScreen>());
    // Two presses of continue raise the stage once.
    Click(frame->Get<UI::StageCompleteScreen>().ContinueButton());
    frame->Get<UI::StageCompleteScreen>().OnContinue.Raise();
    ASSERT_TRUE(world->RunUntil([&] { return world->AtHome(); }));
    EXPECT_EQ(Player().PlayerSave().TopStageIndex(), topStage + 1);
    EXPECT_FLOAT_EQ(Wallet().GetValue("coin"), coins + 7);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    using Event = std::pair<std::string, int>;
    EXPECT_EQ(StageEvents(), (std::vector<Event>{{"StageStarted", topStage + 1},
                                                 {"StageComplete", topStage + 1}}));
    std::string saved = "\"TopStageIndex\":" + std::to_string(topStage + 1);
    EXPECT_TRUE(world->RunUntil([&] {
        std::ifstream save(data.Path() / "Save" / "player.sav");
        std::stringstream text;
        text << save.rdbuf();
        return text.str().find(saved) != std::string::npos;
    })) << "the player file never says "
        << saved;
}

TEST_F(GameSceneTest, DyingShowsTheDeathViewThenGameOverAndContinuingKeepsTheCoinsNotTheStage) {
    int topStage = Player().PlayerSave().TopStageIndex();
    float coins = Wallet().GetValue("coin");
    Play();
    DismissTutorials();
    heroInfo->CurrencyModel().ChangeCurrency("coin", 5);
    // A hit to exactly zero is a death.
    Hit(heroInfo->Hp());
    EXPECT_EQ(heroInfo->Hp(), 0);
    world->RunFrames(2);
    EXPECT_FALSE(IsOpen<UI::HeroStatusScreen>());
    EXPECT_FALSE(IsOpen<UI::GameOverScreen>()) << "the death view shows first";
    EXPECT_FALSE(JoystickShown());
    EXPECT_FALSE(manager->HeroController()->WeaponController()->ShootEnabled());
    EXPECT_TRUE(DeathCameraLive());
    ASSERT_TRUE(world->RunUntil([&] { return IsOpen<UI::GameOverScreen>(); }));
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    Click(frame->Get<UI::GameOverScreen>().ContinueButton());
    ASSERT_TRUE(world->RunUntil([&] { return world->AtHome(); }));
    EXPECT_EQ(Player().PlayerSave().TopStageIndex(), topStage);
    EXPECT_FLOAT_EQ(Wallet().GetValue("coin"), coins + 5);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
}

TEST_F(GameSceneTest, ARevivedHeroPlaysOnWithTimeStickStatusAndShooting) {
    Play();
    DismissTutorials();
    Hit(heroInfo->Hp() + 10);
    ASSERT_TRUE(world->RunUntil([&] { return IsOpen<UI::GameOverScreen>(); }));
    Click(frame->Get<UI::GameOverScreen>().ReviveButton());
    world->RunFrames(2);
    EXPECT_FALSE(IsOpen<UI::GameOverScreen>());
    EXPECT_GT(heroInfo->Hp(), 0);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_TRUE(JoystickShown());
    EXPECT_TRUE(IsOpen<UI::HeroStatusScreen>());
    EXPECT_FALSE(DeathCameraLive());
    EXPECT_EQ(world->SceneName(), "GameScene");
    // And the run can still die again.
    Hit(heroInfo->Hp());
    ASSERT_TRUE(world->RunUntil([&] { return IsOpen<UI::GameOverScreen>(); }));
}

TEST_F(GameSceneTest, QuittingFromPauseForfeitsTheRunsCoinsAndKeepsTheStage) {
    int topStage = Player().PlayerSave().TopStageIndex();
    float coins = Wallet().GetValue("coin");
    Play();
    DismissTutorials();
    heroInfo->CurrencyModel().ChangeCurrency("coin", 9);
    Click(frame->Get<UI::HeroStatusScreen>().PauseButton());
    world->RunFrames(1);
    EXPECT_TRUE(IsOpen<UI::PauseScreen>());
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_FALSE(JoystickShown());
    Click(frame->Get<UI::PauseScreen>().QuitButton());
    world->RunFrames(1);
    EXPECT_FALSE(IsOpen<UI::PauseScreen>());
    EXPECT_TRUE(IsOpen<UI::GameOverScreen>());
    EXPECT_EQ(heroInfo->CurrencyModel().GetValue("coin"), 0);
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    Click(frame->Get<UI::GameOverScreen>().ContinueButton());
    ASSERT_TRUE(world->RunUntil([&] { return world->AtHome(); }));
    EXPECT_FLOAT_EQ(Wallet().GetValue("coin"), coins);
    EXPECT_EQ(Player().PlayerSave().TopStageIndex(), topStage);
}

TEST_F(GameSceneTest, ResumingFromPauseGivesBackTimeAndTheStick) {
    Play();
    DismissTutorials();
    Click(frame->Get<UI::HeroStatusScreen>().PauseButton());
    world->RunFrames(1);
    Click(frame->Get<UI::PauseScreen>().ResumeButton());
    world->RunFrames(1);
    EXPECT_FALSE(IsOpen<UI::PauseScreen>());
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_TRUE(JoystickShown());
}

TEST_F(GameSceneTest, TheSceneLoadedOnItsOwnPlaysTheSavedTopStage) {
    Player().IncrementTopStage();
    Bound<Stage::GameInfo>()->SetSelectedStageIndex(-1);
    Bound<Stage::GameInfo>()->Rooms().clear();
    world->Runtime().LoadScene("GameScene");
    ASSERT_TRUE(world->RunUntil([&] { return Find<Stage::GameplayManager>() != nullptr; }));
    world->RunFrames(2);
    EXPECT_EQ(Bound<Stage::GameInfo>()->SelectedStageIndex(), 1);
    EXPECT_GT(RoomCount(), 0);
    EXPECT_EQ(StageEvents(), (std::vector<std::pair<std::string, int>>{{"StageStarted", 2}}));
}

}  // namespace Testing
