#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "src/data/PreferencesStore.h"
#include "src/debug/DebugOptions.h"
#include "src/gameplay/combat/HeroConfigData.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/effects/CameraShakeManager.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/home/HeroModelViewer.h"
#include "src/home/HeroPreviewController.h"
#include "src/home/HeroSelectorScreen.h"
#include "src/home/HeroStatController.h"
#include "src/home/HeroUnlockedScreen.h"
#include "src/home/HomeCurrencyScreen.h"
#include "src/home/HomeScreen.h"
#include "src/home/SagaMapNodeController.h"
#include "src/home/SettingsScreen.h"
#include "src/home/UpgradeBadgeController.h"
#include "src/ui/CurrencyBar.h"
#include "tests/home/HomeWorld.h"

using Rollshot::Combat::HeroData;
using Rollshot::Home::HeroPreviewController;
using Rollshot::Home::HeroSelectorScreen;
using Rollshot::Home::HeroStatController;
using Rollshot::Home::HeroUnlockedScreen;
using Rollshot::Home::HomeScreen;
using FocusState = Rollshot::Home::HeroPreviewController::FocusState;

namespace Testing {
namespace {

class HomeSceneTest : public HomeTest {
protected:
    HomeScreen& Home() { return *Find<HomeScreen>(); }
    const HeroData& Hero(const std::string& uid) {
        const HeroData* hero = Find<Rollshot::Home::HomeManager>()->heroConfigData->GetHero(uid);
        EXPECT_NE(hero, nullptr) << uid;
        return *hero;
    }
    HeroSelectorScreen& OpenSelector() {
        Click(Home().heroSelectorButton);
        auto* selector = Find<HeroSelectorScreen>();
        EXPECT_NE(selector, nullptr);
        EXPECT_TRUE(selector->IsOpened());
        return *selector;
    }
    HeroStatController& Stats() { return *Find<HeroSelectorScreen>()->heroStatController; }
    HeroPreviewController& Tile(const std::string& uid) {
        return *Find<HeroSelectorScreen>()->PreviewOf(Hero(uid));
    }
    static FocusState StateOf(const HeroPreviewController& tile) {
        if (Shown(tile.focusGroup))
            return FocusState::Focused;
        if (Shown(tile.unFocusGroup))
            return FocusState::Unfocused;
        if (Shown(tile.lockedFocusGroup))
            return FocusState::LockedFocused;
        return FocusState::LockedUnfocused;
    }
    // The announced hero, or "" when no announcement is open.
    std::string Announced() {
        auto* screen = Find<HeroUnlockedScreen>();
        return screen && screen->IsOpened() ? TextOf(screen->heroNameText) : "";
    }
    void CloseAnnouncement() {
        Click(Find<HeroUnlockedScreen>()->closeButton);
        world->RunFrames(2);
    }
    void RaiseTopStage(int top) {
        while (Player().PlayerSave().TopStageIndex() < top) {
            Player().IncrementTopStage();
        }
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(HomeSceneTest, HomeOpensTheMapAndTheCoinsAndAnnouncesNothingForANewPlayer) {
    EXPECT_TRUE(Home().IsOpened());
    auto* coins = Find<Rollshot::Home::HomeCurrencyScreen>();
    ASSERT_NE(coins, nullptr);
    EXPECT_TRUE(coins->IsOpened());
    EXPECT_EQ(TextOf(coins->coinCurrencyBar->CurrencyText()), "0");
    SetCoins(345);
    EXPECT_EQ(TextOf(coins->coinCurrencyBar->CurrencyText()), "345");
    EXPECT_EQ(Announced(), "");
    EXPECT_EQ(Home().sagaMapController->Stages().size(), 11u);
}

TEST_F(HomeSceneTest, TheSelectorShowsOwnedAndLockedHeroesWithTheStageThatUnlocksThem) {
    HeroSelectorScreen& selector = OpenSelector();
    EXPECT_EQ(TextOf(selector.heroCountText), "1/3");
    EXPECT_EQ(selector.FocusedHero(), &Hero("ranger"));
    EXPECT_EQ(StateOf(Tile("ranger")), FocusState::Focused);
    EXPECT_EQ(StateOf(Tile("gunner")), FocusState::LockedUnfocused);
    EXPECT_EQ(StateOf(Tile("mystic")), FocusState::LockedUnfocused);
    EXPECT_TRUE(Shown(Tile("ranger").selectedIcon));
    EXPECT_FALSE(Shown(Tile("gunner").selectedIcon));
    EXPECT_TRUE(Shown(Tile("ranger").unlockedGroup));
    EXPECT_TRUE(Shown(Tile("gunner").lockedGroup));
    EXPECT_EQ(TextOf(Tile("ranger").levelText), "Lv. 1");
    EXPECT_EQ(TextOf(Tile("gunner").heroNameText), "Gunner");
    EXPECT_EQ(TextOf(Stats().nameText), "Ranger");
    EXPECT_EQ(TextOf(Stats().levelText), "Level 1");
    EXPECT_EQ(TextOf(Stats().healthText), "20");
    EXPECT_FALSE(Stats().selectButton->interactable);  // already the selected one

    // Tapping the focused hero again changes nothing; tapping a locked one shows what unlocks it.
    selector.ClickPreview(Hero("ranger"));
    EXPECT_EQ(selector.FocusedHero(), &Hero("ranger"));
    selector.ClickPreview(Hero("mystic"));
    EXPECT_EQ(selector.FocusedHero(), &Hero("mystic"));
    EXPECT_EQ(StateOf(Tile("mystic")), FocusState::LockedFocused);
    EXPECT_EQ(StateOf(Tile("ranger")), FocusState::Unfocused);
    EXPECT_EQ(TextOf(Stats().nameText), "Mystic");
    EXPECT_FALSE(Shown(Stats().unlockedGroup));  // no select or upgrade for a locked hero
    EXPECT_TRUE(Shown(Stats().lockedGroup));
    // The 1-based number of the stage index that unlocks the hero.
    auto unlockText = [&](const char* uid) {
        return "Reach stage " + std::to_string(Hero(uid).UnlockStageIndex + 1) + " to unlock";
    };
    EXPECT_EQ(TextOf(Stats().unlockText), unlockText("mystic"));
    selector.ClickPreview(Hero("gunner"));
    EXPECT_EQ(TextOf(Stats().unlockText), unlockText("gunner"));

    // The focus survives closing and opening again.
    Click(selector.closeButton);
    EXPECT_FALSE(selector.IsOpened());
    OpenSelector();
    EXPECT_EQ(selector.FocusedHero(), &Hero("gunner"));
}

TEST_F(HomeSceneTest, AnUpgradeIsOfferedFromExactlyItsCostAndPromisesTheRealGain) {
    // The ranger at level 1: 100 x 1.2 = 120 coins; attack 8 + 2 / 1.5 = 9.33, then 11.33.
    SetCoins(119);
    OpenSelector();
    EXPECT_EQ(TextOf(Stats().levelUpCostText), "UPGRADE  <sprite name=\"coin\">120");
    EXPECT_FALSE(Stats().levelUpButton->interactable);
    EXPECT_EQ(TextOf(Stats().attackPowerText), "9  ");
    EXPECT_FALSE(Shown(Tile("ranger").upgradeBadge));
    auto* badge = Find<Rollshot::Home::UpgradeBadgeController>();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(Shown(badge->badge));

    SetCoins(120);
    EXPECT_TRUE(Shown(badge->badge));
    Click(Find<HeroSelectorScreen>()->closeButton);
    OpenSelector();
    EXPECT_TRUE(Stats().levelUpButton->interactable);
    EXPECT_EQ(TextOf(Stats().attackPowerText), "9  +2");  // not +3: the level adds 2
    EXPECT_TRUE(Shown(Tile("ranger").upgradeBadge));
}

TEST_F(HomeSceneTest, AnUpgradeSpendsTheCoinsRaisesTheLevelAndSavesBoth) {
    SetCoins(250);
    OpenSelector();
    std::vector<int> levelWhenPaid;
    auto paid = Wallet().OnCurrencyChanged().Subscribe(
        [&](const std::string&) { levelWhenPaid.push_back(Player().GetHero("ranger")->Level()); });
    Click(Stats().levelUpButton);
    EXPECT_EQ(levelWhenPaid, (std::vector<int>{1}));  // the wallet changes first
    EXPECT_EQ(Wallet().GetValue("coin"), 130);
    EXPECT_EQ(Player().GetHero("ranger")->Level(), 2);
    EXPECT_EQ(TextOf(Stats().levelText), "Level 2");
    EXPECT_EQ(TextOf(Tile("ranger").levelText), "Lv. 2");
    EXPECT_EQ(TextOf(Stats().levelUpCostText), "UPGRADE  <sprite name=\"coin\">140");
    EXPECT_FALSE(Stats().levelUpButton->interactable);  // 130 < 140
    EXPECT_EQ(TextOf(Stats().attackPowerText), "11  ");
    // The home badge judges the new balance against the new level's cost.
    EXPECT_FALSE(Shown(Find<Rollshot::Home::UpgradeBadgeController>()->badge));

    const auto saves = data.Path() / "Save";
    ASSERT_TRUE(world->RunUntil([&] {
        return ReadFile(saves / "player.sav").find("\"Level\":2") != std::string::npos &&
               ReadFile(saves / "currencies.sav").find("130") != std::string::npos;
    })) << ReadFile(saves / "player.sav")
        << "\n"
        << ReadFile(saves / "currencies.sav");
}

TEST_F(HomeSceneTest, TwoHeroesUnlockedInOneRunAreAnnouncedOneAfterTheOther) {
    RaiseTopStage(Hero("mystic").UnlockStageIndex);
    ReturnHome();
    EXPECT_EQ(Announced(), "Gunner");
    EXPECT_NE(Player().GetHero("gunner"), nullptr);
    EXPECT_EQ(Player().GetHero("mystic"), nullptr);  // not before the first is closed
    world->RunFrames(10);
    EXPECT_EQ(Announced(), "Gunner");
    CloseAnnouncement();
    EXPECT_EQ(Announced(), "Mystic");
    CloseAnnouncement();
    EXPECT_EQ(Announced(), "");
    EXPECT_EQ(Player().GetHero("gunner")->Level(), 1);
    EXPECT_EQ(Player().GetHero("mystic")->Level(), 1);
    EXPECT_EQ(TextOf(OpenSelector().heroCountText), "3/3");
    ReturnHome();
    EXPECT_EQ(Announced(), "");  // owned heroes are not announced again
}

TEST_F(HomeSceneTest, SelectingTheFocusedHeroMovesTheMarkAndIsOfferedNoMore) {
    RaiseTopStage(Hero("gunner").UnlockStageIndex);
    Find<Rollshot::Home::HomeManager>()->RefreshHeroUnlocked();
    EXPECT_EQ(Announced(), "Gunner");
    CloseAnnouncement();
    HeroSelectorScreen& selector = OpenSelector();
    selector.ClickPreview(Hero("gunner"));
    EXPECT_EQ(StateOf(Tile("gunner")), FocusState::Focused);
    EXPECT_TRUE(Shown(Stats().unlockedGroup));
    Click(Stats().selectButton);
    EXPECT_EQ(Player().PlayerSave().SelectedHero(), "gunner");
    EXPECT_FALSE(Stats().selectButton->interactable);
    EXPECT_TRUE(Shown(Tile("gunner").selectedIcon));
    EXPECT_FALSE(Shown(Tile("ranger").selectedIcon));
    selector.ClickPreview(Hero("ranger"));
    EXPECT_TRUE(Stats().selectButton->interactable);
}

TEST_F(HomeSceneTest, PlayStartsTheTopStageFromAFreshRoomList) {
    RaiseTopStage(3);
    ReturnHome();
    CloseAnnouncement();
    auto* info = Bound<Rollshot::Stage::GameInfo>();
    info->Rooms().push_back(nullptr);
    Engine::LogCapture log;
    Click(Home().playButton);
    EXPECT_EQ(info->SelectedStageIndex(), 3);
    EXPECT_TRUE(info->Rooms().empty());
    world->RunFrames(2);
    if (world->SceneName() == "GameScene") {
        // A finished stage raises the top stage; home shows the next one as current.
        Player().IncrementTopStage();
        ReturnHome();
    } else {
        // Without the gameplay scene in the content the player stays home, told why.
        EXPECT_TRUE(world->AtHome());
        ASSERT_EQ(log.Messages(Engine::LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Messages(Engine::LogLevel::Error)[0].find("\"GameScene\""),
                  std::string::npos);
        Player().IncrementTopStage();
        ReturnHome();
    }
    int current = -1;
    for (auto* node : Home().sagaMapController->Stages()) {
        if (node->NodeInfo().NodeState == Rollshot::Home::NodeState::Current) {
            current = node->NodeInfo().Index;
        }
    }
    EXPECT_EQ(current, 4);
}

TEST_F(HomeSceneTest, TheDebugStageOptionUnlocksAndRebuildsTheMap) {
    Rollshot::Debug::DebugOptions options;
    options.StageIndex = 3;
    options.ApplyStage();
    EXPECT_EQ(Player().PlayerSave().TopStageIndex(), 3);
    EXPECT_EQ(Announced(), "Gunner");
    EXPECT_TRUE(Home().sagaMapController->Stages().empty());
    world->RunFrames(2);
    const auto& stages = Home().sagaMapController->Stages();
    ASSERT_EQ(stages.size(), 14u);
    EXPECT_EQ(stages.front()->NodeInfo().Index, 13);
    EXPECT_EQ(Home().sagaMapController->content->GetTransform().ChildCount(), 14);
}

TEST_F(HomeSceneTest, ATileRefusesAFocusStateOutsideTheFour) {
    OpenSelector();
    try {
        Tile("ranger").SetFocusState(static_cast<FocusState>(4));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("focusState"), std::string::npos);
    }
}

TEST_F(HomeSceneTest, SettingsApplyAtOnceAndAreKeptForTheNextVisit) {
    auto& haptics = world->Runtime().Service<Engine::Haptics>();
    EXPECT_TRUE(haptics.Enabled());
    Click(Home().settingsButton);
    auto* settings = Find<Rollshot::Home::SettingsScreen>();
    ASSERT_NE(settings, nullptr);
    ASSERT_TRUE(settings->IsOpened());
    EXPECT_EQ(
        TextOf(
            settings->hapticsButton->GetSceneObject().GetComponentInChildren<Engine::UI::Text>()),
        "ON");
    Click(settings->hapticsButton);
    EXPECT_FALSE(haptics.Enabled());
    EXPECT_EQ(
        TextOf(
            settings->hapticsButton->GetSceneObject().GetComponentInChildren<Engine::UI::Text>()),
        "OFF");
    Click(settings->cameraShakeButton);
    EXPECT_FALSE(Rollshot::Effects::CameraShakeManager::ShakeEnabled());
    settings->musicSlider->SetValue(0.25f);
    EXPECT_FLOAT_EQ(settings->musicGroup->Volume(), 0.25f);
    settings->effectsSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(settings->effectsGroup->Volume(), 0.5f);
    Click(settings->closeButton);
    world->RunFrames(30);
    EXPECT_FALSE(settings->IsOpened());
    const std::string stored = ReadFile(Rollshot::Data::PreferencesStore::Shared().Path());
    EXPECT_NE(stored.find("\"settings.haptics\":\"off\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"settings.musicVolume\":\"0.25\""), std::string::npos) << stored;

    // Whatever changed the engine meanwhile, the next home applies what was kept.
    haptics.SetEnabled(true);
    Rollshot::Effects::CameraShakeManager::SetShakeEnabled(true);
    settings->musicGroup->SetVolume(1);
    ReturnHome();
    EXPECT_FALSE(haptics.Enabled());
    EXPECT_FALSE(Rollshot::Effects::CameraShakeManager::ShakeEnabled());
    auto* manager = Find<Rollshot::Home::HomeManager>();
    EXPECT_FLOAT_EQ(manager->musicGroup->Volume(), 0.25f);
    EXPECT_FLOAT_EQ(manager->effectsGroup->Volume(), 0.5f);
    // The mixer assets outlive the test's engine: leave them as authored.
    Rollshot::Effects::CameraShakeManager::SetShakeEnabled(true);
    manager->musicGroup->SetVolume(0.6f);
    manager->effectsGroup->SetVolume(1);
}

TEST_F(HomeSceneTest, TheHeroOnShowTurnsAndFollowsTheSelectorsFocusWithoutComingToLife) {
    auto* viewer = Find<Rollshot::Home::HeroModelViewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->Shown(), &Hero("ranger"));
    const float before = viewer->GetTransform().LocalEulerAngles().y;
    world->RunFrames(30);
    EXPECT_NE(viewer->GetTransform().LocalEulerAngles().y, before);
    // Only what draws: no controller, body or collider of the hero comes to home.
    EXPECT_EQ(Find<Rollshot::Combat::HeroController>(), nullptr);
    const int rangerParts = viewer->GetTransform().ChildCount();
    EXPECT_GT(rangerParts, 0);

    OpenSelector().ClickPreview(Hero("mystic"));
    EXPECT_EQ(viewer->Shown(), &Hero("mystic"));
    world->RunFrames(1);
    EXPECT_EQ(Find<Rollshot::Combat::HeroController>(), nullptr);
    // The heroes share one rig: the mystic's parts and staff replace the ranger's, once.
    EXPECT_EQ(viewer->GetTransform().ChildCount(), rangerParts);
}

TEST_F(HomeSceneTest, ThePhoneLayoutFitsAPortraitPhoneAndALandscapeWindow) {
    struct Size {
        int width, height;
    } sizes[] = {{1080, 1920}, {750, 1334}, {1280, 1000}, {1920, 1080}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Engine::Screen::SetSize(size.width, size.height);
        Engine::UI::Canvas::ForceUpdateCanvases();
        const Engine::UI::Rect screen(0, 0, static_cast<float>(size.width),
                                      static_cast<float>(size.height));
        auto bounds = [](Engine::UI::Button* button) {
            return button->GetSceneObject()
                .GetComponent<Engine::UI::RectTransform>()
                ->ScreenBounds();
        };
        const auto play = bounds(Home().playButton);
        const auto heroes = bounds(Home().heroSelectorButton);
        const auto settings = bounds(Home().settingsButton);
        for (const auto& r : {play, heroes, settings}) {
            EXPECT_TRUE(screen.Contains(r.Min()) && screen.Contains(r.Max()));
            // Thumb-sized: at least 7 % of the screen's height.
            EXPECT_GE(r.height, 0.07f * static_cast<float>(size.height));
        }
        EXPECT_TRUE(heroes.xMax() <= play.xMin());
    }
    Engine::Screen::SetSize(1080, 1920);
}

TEST(GameSettingsTest, DamagedEntriesKeepTheirDefaultsAndSayWhich) {
    TempDir dir;
    Rollshot::Data::PreferencesStore store((dir / "preferences.json").string());
    store.SetString(Rollshot::Home::GameSettings::MusicVolumeKey, "loud");
    store.SetString(Rollshot::Home::GameSettings::EffectsVolumeKey, "3");
    store.SetString(Rollshot::Home::GameSettings::HapticsKey, "off");
    store.SetString(Rollshot::Home::GameSettings::CameraShakeKey, "maybe");
    Engine::LogCapture log;
    Rollshot::Home::GameSettings defaults;
    defaults.musicVolume = 0.6f;
    auto settings = Rollshot::Home::GameSettings::Load(store, defaults);
    EXPECT_FLOAT_EQ(settings.musicVolume, 0.6f);
    EXPECT_FLOAT_EQ(settings.effectsVolume, 1.0f);  // clamped into 0..1
    EXPECT_FALSE(settings.haptics);
    EXPECT_TRUE(settings.cameraShake);
    const auto warnings = log.Messages(Engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("settings.musicVolume"), std::string::npos);
    EXPECT_NE(warnings[1].find("settings.cameraShake"), std::string::npos);
}

}  // namespace
}  // namespace Testing
