/*
 * Drives the room test scene and checks what the HUD and the dialog screens show in return. Tests
 * act through the hero, weapon, rooms, currency models and button events, then read texts, images,
 * sliders, active flags and the time scale. Start() must run before Frame(), InHud() or Hit(), and
 * extra assets and settings must be ready before Start(). A check with no frame before it demands
 * an immediate update, while others let frames or seconds pass first. The closing layout test
 * measures rectangles with the free helpers above it, at several screen sizes.
 */
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "src/composition/InjectionContainer.h"
#include "src/data/CurrencyModel.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/gameplay/stage/TutorialData.h"
#include "src/ui/AmmoIcon.h"
#include "src/ui/CurrencyBar.h"
#include "src/ui/DamageVignetteScreen.h"
#include "src/ui/EnemyHealthScreen.h"
#include "src/ui/HealthBar.h"
#include "src/ui/HealthSliderBar.h"
#include "src/ui/HeartIcon.h"
#include "src/ui/HeroStatusScreen.h"
#include "src/ui/PauseScreen.h"
#include "src/ui/PraiseMessageScreen.h"
#include "src/ui/RoomTestScreens.h"
#include "src/ui/StageCompleteScreen.h"
#include "src/ui/TutorialScreen.h"
#include "src/ui/WeaponAmmoBar.h"
#include "src/ui/WeaponReloadBar.h"
#include "tests/stage/StageWorld.h"

namespace {

using namespace StageTest;
using namespace Rollshot::UI;

// Splices the health into the hero's JSON as a bare number: std::to_string(2.5f) gives "2.500000",
// so fractional health reaches the game unrounded. Health is the one value the tests vary.
std::string Hero(float baseHp) {
    return R"({"type": "HeroData", "Uid": "ranger", "HeroName": "Ranger",
               "HeroPrefab": "@templates/heroes/ranger", "DefaultWeapon": "@data/weapons/bow",
               "UnlockStageIndex": 0, "LevelUpCost": {"BaseValue": 100, "Coeff": 1.2},
               "BaseHp": )" +
           std::to_string(baseHp) + R"(, "BaseAttackPower": 8,
               "attackPowerUpgrade": {"BaseValue": 2, "Coeff": 1.5}})";
}

// The room test scene with its screens, a hero of the given health and a bow of six arrows
// reloaded in two seconds.
class HudTest : public ::testing::Test {
protected:
    // Both assets are written before world.Start so that the scene comes up with this hero and
    // this bow. A test with assets of its own writes them before calling Start, and passes spawn
    // timings or screen options through `settings`.
    void Start(float heroHp = 3, StageSettings settings = {}) {
        world.Write("data/heroes/ranger", Hero(heroHp));
        world.Write("templates/weapons/bow", R"({"name": "Bow", "components": [
            {"type": "WeaponController", "directions": ["#Muzzle"], "fireRate": 8,
             "projectile": "@templates/projectiles/arrow", "MagazineSize": 6,
             "AmmoCapacity": 0, "ReloadTime": 2},
            {"type": "AutoInjector", "injectedBehaviors": ["#"]}],
            "children": [{"name": "Muzzle", "position": [0, 1.1, 0.5]}]})");
        world.Start(settings);
        // The scene must have a root object called "Screens" that carries RoomTestScreens, because
        // Frame() and everything built on it go through this pointer.
        Engine::SceneObject* root = world.runtime.ActiveScene().FindRoot("Screens");
        screens = root->GetComponent<RoomTestScreens>();
        world.Frames(2);
    }
    // Usable after Start() only; until then `screens` is null.
    UIFrame& Frame() { return screens->Frame(); }
    // Searches the status screen's whole subtree by component type, so a test need not know where
    // in the hierarchy a bar sits. T must be present there, as the result is dereferenced
    // directly.
    template <typename T>
    T& InHud() {
        return *Frame().Get<HeroStatusScreen>().GetComponentInChildren<T>();
    }
    // Damages the hero directly, with no enemy or projectile involved, so the amount is exact.
    // ApplyDamage takes a std::any, hence the wrapping of the DamageInfo.
    void Hit(float damage) {
        Rollshot::Combat::DamageInfo info{nullptr, damage};
        world.hero->ApplyDamage(std::any(info));
    }

    // Built with the fixture, before the test body runs, which is why tests can write assets into
    // it ahead of Start().
    StageWorld world;
    RoomTestScreens* screens = nullptr;
};

// Flattens the row into one value, in heart order, so that a single comparison covers both the
// number of hearts and which of them are filled.
std::vector<bool> Filled(const HealthBar& bar) {
    std::vector<bool> filled;
    for (const HeartIcon* heart : bar.Hearts()) {
        filled.push_back(heart->IsFilled());
    }
    return filled;
}

TEST_F(HudTest, HeartsCountEveryStartedPointOfHealthAndFillUpToTheHealthLeft) {
    Start(3);
    HealthBar& bar = InHud<HealthBar>();
    // The authored placeholder heart is replaced.
    ASSERT_EQ(bar.Hearts().size(), 3u);
    EXPECT_EQ(Filled(bar), (std::vector<bool>{true, true, true}));
    // The list of hearts is checked at once, but the row's children are counted a frame later.
    // Three children and not four means the placeholder has left the hierarchy too.
    world.Frames(1);
    Engine::Transform* row = bar.Hearts()[0]->GetTransform().Parent();
    EXPECT_EQ(row->ChildCount(), 3);

    // 3 - 1 = 2 points left, so the last heart empties first. No frame runs before the check: the
    // bar has to react to the hit itself.
    Hit(1);
    EXPECT_EQ(Filled(bar), (std::vector<bool>{true, true, false}));
    Hit(0.5f);  // 1.5 left: the second heart stays while any of it is left
    EXPECT_EQ(Filled(bar), (std::vector<bool>{true, true, false}));
    // Reviving takes the hero from 1.5 back to the full 3 points, so the emptied heart fills
    // again.
    world.hero->Revive();
    EXPECT_EQ(Filled(bar), (std::vector<bool>{true, true, true}));
}

TEST_F(HudTest, HalfAPointOfMaximumHealthStillGetsItsHeart) {
    // 2.5 points round up to three hearts; rounding down would lose the half point from the
    // display.
    Start(2.5f);
    EXPECT_EQ(InHud<HealthBar>().Hearts().size(), 3u);
}

TEST_F(HudTest, SpentBulletsHideTheirImageButKeepTheirSlot) {
    Start();
    WeaponAmmoBar& bar = InHud<WeaponAmmoBar>();
    // One icon for each arrow of the magazine, following MagazineSize 6 in the template written by
    // Start().
    ASSERT_EQ(bar.AmmoIcons().size(), 6u);
    for (AmmoIcon* icon : bar.AmmoIcons()) {
        EXPECT_TRUE(icon->Icon()->Enabled());  // as authored until the first shot
    }
    // The room is loaded before shooting is enabled.
    world.rooms->LoadRoom(0);
    Rollshot::Combat::WeaponController& weapon = *world.hero->WeaponController();
    weapon.SetShootEnabled(true);
    // Waits for the bullet count itself instead of a fixed time, so the test does not depend on
    // when the first shot goes off. Shooting is then disabled to hold the count at 4 while the
    // icons are read.
    ASSERT_TRUE(world.RunUntil([&] { return weapon.CurrentBulletCount() == 4; }, 5));
    weapon.SetShootEnabled(false);
    for (size_t i = 0; i < 6; ++i) {
        AmmoIcon& icon = *bar.AmmoIcons()[i];
        // With 4 of 6 left, icons 0 to 3 stay visible and icons 4 and 5 are blank: the row empties
        // from its end.
        EXPECT_EQ(icon.Icon()->Enabled(), i < 4) << i;
        // The object must stay active while its image is disabled. Deactivating it would take it
        // out of the row, and the remaining icons could shift.
        EXPECT_TRUE(icon.GetSceneObject().ActiveSelf()) << i;
    }
    Engine::SceneObject& ammo = bar.GetSceneObject();
    // The bow's AmmoCapacity is 0, which the bar presents as the infinity sign in place of a
    // number.
    EXPECT_FALSE(ammo.Find("Capacity")->ActiveSelf());  // the reserve shows as unlimited
    EXPECT_TRUE(ammo.Find("Infinity")->ActiveSelf());
}

TEST_F(HudTest, TheReloadBarShowsOnlyDuringAReloadAndIsHalfFullHalfwayThrough) {
    Start();
    WeaponReloadBar& bar = InHud<WeaponReloadBar>();
    Engine::SceneObject& slider = *bar.GetSceneObject().Find("Slider");
    // The window is expressed through anchors, so its position is a fraction of the bar's width
    // and holds at any bar size.
    auto& area = *slider.Find("Perfect")->GetComponent<Engine::UI::RectTransform>();
    EXPECT_FALSE(slider.ActiveSelf());
    // The perfect-reload window spans the bow's fractions of the bar.
    EXPECT_FLOAT_EQ(area.anchorMin.x, 0.3f);
    // From 0.3 to 0.7 the window covers the middle 40 percent of the bar. The template in Start()
    // names no such fractions, so they come from outside it.
    EXPECT_FLOAT_EQ(area.anchorMax.x, 0.7f);
    // Vertically the anchors run from 0 to 1, the full height of the bar.
    EXPECT_FLOAT_EQ(area.anchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(area.anchorMax.y, 1.0f);

    world.rooms->LoadRoom(0);
    Rollshot::Combat::WeaponController& weapon = *world.hero->WeaponController();
    weapon.SetShootEnabled(true);
    // Nothing calls for a reload here: the bow is left shooting until its six arrows are gone and
    // the reload starts by itself.
    ASSERT_TRUE(world.RunUntil([&] { return weapon.CurrentReloadTime() > 0; }, 5));
    world.Seconds(1.0);
    // Guards the next two checks: if the reload had already ended, a hidden slider would say
    // nothing about the halfway value.
    ASSERT_GT(weapon.CurrentReloadTime(), 0);
    EXPECT_TRUE(slider.ActiveSelf());
    // One second of the two-second reload is 0.5. The tolerance of 0.02 stands for 0.04 s of
    // reload, room for the frame in which the wait above noticed the start.
    EXPECT_NEAR(slider.GetComponent<Engine::UI::Slider>()->Value(), 0.5f, 0.02f);

    // Turning the perfect roll off hides just the window, in the middle of a reload, and turning
    // it on brings it back. A frame passes after each switch before the result is read.
    world.hero->SetPerfectRollEnabled(false);
    world.Frames(1);
    EXPECT_FALSE(area.GetSceneObject().ActiveSelf());
    world.hero->SetPerfectRollEnabled(true);
    world.Frames(1);
    EXPECT_TRUE(area.GetSceneObject().ActiveSelf());

    // Shooting is stopped so that the refilled bow does not fire on while the bar is checked. The
    // wait then covers the second half of the reload.
    weapon.SetShootEnabled(false);
    ASSERT_TRUE(world.RunUntil([&] { return weapon.CurrentReloadTime() <= 0; }, 3));
    world.Frames(1);
    EXPECT_FALSE(slider.ActiveSelf());
}

TEST_F(HudTest, RoomProgressAndTheRunsCoinsFillTheAuthoredLabels) {
    Start();
    HeroStatusScreen& status = Frame().Get<HeroStatusScreen>();
    Engine::UI::Text& room = *status.RoomProgressionText();
    // Until a room is loaded the label still holds its authored pattern. {0} becomes the room
    // number and {1} the number of rooms.
    EXPECT_EQ(room.text, "ROOM {0}/{1}");
    world.rooms->LoadRoom(0);
    world.Frames(1);
    // Room indices start at 0 and the label counts from 1, so index 0 of two rooms reads "1/2".
    EXPECT_EQ(room.text, "ROOM 1/2");
    world.rooms->LoadRoom(1);
    world.Frames(1);
    EXPECT_EQ(room.text, "ROOM 2/2");

    Engine::UI::Text& coins = *status.CoinCurrencyBar()->CurrencyText();
    // The run starts with no coins, and the label says so without waiting for a first change.
    EXPECT_EQ(coins.text, "0");
    // The label must follow the change event, since no frame runs before the check. Amounts add
    // up, 3 + 1.5 = 4.5, and a whole number is shown without decimals.
    world.heroInfo->CurrencyModel().ChangeCurrency("coin", 3);
    EXPECT_EQ(coins.text, "3");
    world.heroInfo->CurrencyModel().ChangeCurrency("coin", 1.5f);
    EXPECT_EQ(coins.text, "4.5");
    world.heroInfo->CurrencyModel().ChangeCurrency("gem", 7);  // another currency: no change
    EXPECT_EQ(coins.text, "4.5");

    int pauses = 0;
    Engine::Subscription counting = status.OnPause.Subscribe([&] { ++pauses; });
    // Raising onClick stands in for a tap, with no pointer or hit test involved. The screen passes
    // it on once through OnPause.
    status.PauseButton()->onClick.Raise();
    EXPECT_EQ(pauses, 1);
}

TEST_F(HudTest, PauseStopsTimeUntilResumedFromThePauseScreen) {
    Start();
    // The status screen's button is enough to open the pause screen and stop time, so the wiring
    // between the two screens is tested along with them.
    Frame().Get<HeroStatusScreen>().PauseButton()->onClick.Raise();
    PauseScreen& pause = Frame().Get<PauseScreen>();
    EXPECT_TRUE(pause.IsOpened());
    // Exact comparison is right here: the scale is set to 0 or 1, not computed.
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    pause.ResumeButton()->onClick.Raise();
    EXPECT_FALSE(pause.IsOpened());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

    int quits = 0;
    Engine::Subscription counting = pause.OnQuit.Subscribe([&] { ++quits; });
    // Resuming closed the screen, so it is opened again before its quit button is pressed.
    Frame().Open<PauseScreen>();
    pause.QuitButton()->onClick.Raise();
    EXPECT_EQ(quits, 1);
}

TEST_F(HudTest, EveryLivingEnemyHasABarThatFollowsItsHealth) {
    StageSettings settings;
    // Short spawn timings bring the wave out quickly. They have to go in through Start(), since
    // the room manager is set up with the world.
    settings.roomManager = {{"spawnDelay", 0.25}, {"spawnTime", 0.25}, {"spawnOffsetDelay", 0}};
    Start(3, settings);
    EnemyHealthScreen& screen = Frame().Get<EnemyHealthScreen>();
    world.rooms->LoadRoom(0);
    ASSERT_TRUE(world.RunUntil([&] { return world.enemies->EnemyCount() >= 3; }, 5));
    // Counts are compared with each other and not with 3, because more than three enemies may be
    // alive by the time the wait ends.
    EXPECT_EQ(screen.BarCount(), static_cast<size_t>(world.enemies->EnemyCount()));

    Rollshot::Stage::EnemyController& enemy = *world.enemies->ActiveEnemies().front();
    HealthSliderBar* bar = screen.BarOf(enemy);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->GetSceneObject().ActiveInHierarchy());
    // The slider shows a fraction of the maximum, so an unhurt enemy reads 1 whatever its health
    // in points.
    EXPECT_FLOAT_EQ(bar->Slider()->Value(), 1.0f);
    float max = enemy.MaxHp();
    // Taking 28 percent of the maximum from full health leaves 0.72 on the slider, with no need to
    // know the enemy's actual health.
    StageWorld::Hit(enemy, max * 0.28f);
    EXPECT_NEAR(bar->Slider()->Value(), 0.72f, 1e-4f);

    // Subscribed before the killing blow so that the event cannot be missed. The variadic lambda
    // ignores whatever arguments the event carries.
    int destroyed = 0;
    Engine::Subscription counting =
        world.enemies->OnDestroyed.Subscribe([&](auto&&...) { ++destroyed; });
    // Only 72 percent of the health is left, so a hit for the full maximum is certain to be
    // enough. The enemy may be destroyed later than the hit, hence the wait.
    StageWorld::Hit(enemy, max);
    ASSERT_TRUE(world.RunUntil([&] { return destroyed > 0; }, 3));
    EXPECT_EQ(screen.BarOf(enemy), nullptr);
    // The wave keeps sending enemies (which may reuse the pooled bar): one bar per living one.
    EXPECT_EQ(screen.BarCount(), static_cast<size_t>(world.enemies->EnemyCount()));
    // Equal counts alone could hide a bar left on the wrong enemy, so each living enemy is looked
    // up as well.
    for (Rollshot::Stage::EnemyController* living : world.enemies->ActiveEnemies()) {
        EXPECT_NE(screen.BarOf(*living), nullptr);
    }
}

// A bar with a number: 7.2 of 10 shows 0.72 and "8", the health rounded up.
TEST_F(HudTest, TheHealthNumberIsTheHealthRoundedUp) {
    // The status screens are not involved: this bar is a template of its own, whose "#" references
    // point to objects inside it. It needs both a slider and a number for the two displays to be
    // compared.
    world.Write("tests/numbered_bar", R"({"name": "Numbered", "components": [
        {"type": "RectTransform"},
        {"type": "HealthSliderBar", "slider": "#Body:Slider", "healthText": "#Number:Text"}],
        "children": [
          {"name": "Body", "components": [{"type": "RectTransform"},
             {"type": "Slider", "fillRect": "#Body/Fill", "interactable": false}],
           "children": [{"name": "Fill", "components": [{"type": "RectTransform"}]}]},
          {"name": "Number", "components": [{"type": "RectTransform"},
             {"type": "Text", "text": "0"}]}]})");
    StageSettings settings;
    settings.roomManager = {{"spawnDelay", 0.25}, {"spawnTime", 0.25}, {"spawnOffsetDelay", 0}};
    Start(3, settings);
    world.rooms->LoadRoom(0);
    ASSERT_TRUE(world.RunUntil([&] { return world.enemies->EnemyCount() >= 1; }, 5));
    Rollshot::Stage::EnemyController& enemy = *world.enemies->ActiveEnemies().front();

    // The template is loaded as a prefab and then instantiated, and the test works on the
    // instance.
    Engine::SceneObject& prefab =
        Engine::AssetDatabase::Instance().LoadTemplate("tests/numbered_bar");
    HealthSliderBar& bar =
        *Engine::Runtime::Instance().Instantiate(prefab).GetComponent<HealthSliderBar>();
    // Binds the bar to the enemy and fills in the number straight away, before any hit has been
    // reported.
    bar.Initialize(enemy);
    EXPECT_EQ(bar.HealthText()->text, std::to_string(static_cast<int>(std::ceil(enemy.Hp()))));
    // Down to exactly 72 percent of the enemy's health, then a whole number.
    float max = enemy.MaxHp();
    // The damage is worked out from the current health, so exactly 72 percent remains. With a
    // maximum of 10 at full health, the hit is 10 - 7.2 = 2.8.
    StageWorld::Hit(enemy, enemy.Hp() - max * 0.72f);
    EXPECT_NEAR(bar.Slider()->Value(), 0.72f, 1e-4f);
    EXPECT_EQ(bar.HealthText()->text, std::to_string(static_cast<int>(std::ceil(max * 0.72f))));
    // Removes just the fraction, for example 0.2 of 7.2. The 7 left must read "7": rounding up
    // leaves a whole number alone, where adding one would not.
    StageWorld::Hit(enemy, enemy.Hp() - std::floor(enemy.Hp()));
    EXPECT_EQ(bar.HealthText()->text, std::to_string(static_cast<int>(enemy.Hp())));
}

TEST_F(HudTest, TheDamageVignetteRestartsFromFullColourAtEveryHit) {
    // Ten points of health, so the two hits of 1 below do not kill the hero and bring up the game
    // over screen.
    Start(10);
    Engine::UI::Image& vignette = *Frame().Get<DamageVignetteScreen>().Vignette();
    // Copied, not referenced, and taken before the first hit, because the fade changes the alpha
    // of this same colour.
    Engine::Color authored = vignette.color;
    EXPECT_FALSE(vignette.GetSceneObject().ActiveSelf());
    Hit(1);
    EXPECT_TRUE(vignette.GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(vignette.color.a, authored.a);
    // Half of the fade, enough for the alpha to be clearly below the authored value before the
    // second hit.
    world.Seconds(0.3);
    EXPECT_LT(vignette.color.a, authored.a);
    Hit(1);
    EXPECT_FLOAT_EQ(vignette.color.a, authored.a);
    // The authored fade is 0.6 s: still showing 0.5 s after the second hit, gone after 0.6 s.
    world.Seconds(0.5);
    // Without a restart the fade would have ended 0.3 s after the second hit, as 0.3 s of it had
    // already gone. Still being visible here proves that the second hit started it over.
    EXPECT_TRUE(vignette.GetSceneObject().ActiveSelf());
    EXPECT_GT(vignette.color.a, 0.0f);
    // 0.5 + 0.15 = 0.65 s since the second hit, just past the end of the fade.
    world.Seconds(0.15);
    EXPECT_FALSE(vignette.GetSceneObject().ActiveSelf());
}

TEST_F(HudTest, PraiseMessagesStackAndTheFadeRestartsFromClear) {
    Start();
    PraiseMessageScreen& praise = Frame().Get<PraiseMessageScreen>();
    Engine::UI::Image& fade = *praise.Fade();
    // Read before the first Show(), which sets the alpha to 0 and fades up towards this value.
    float authoredAlpha = fade.color.a;
    // Proves that the fade ignores the time scale: at 0.1, the 0.6 s below would be only 0.06 s of
    // game time, far too little to reach the authored alpha.
    Engine::Time::SetTimeScale(0.1f);  // the slow motion before the ultimate
    praise.Show("NICE!");
    EXPECT_TRUE(fade.GetSceneObject().ActiveSelf());
    EXPECT_FLOAT_EQ(fade.color.a, 0.0f);
    world.Seconds(0.6);  // real seconds at full speed
    EXPECT_NEAR(fade.color.a, authoredAlpha, 1e-3f);
    praise.Show("GREAT!");
    EXPECT_FLOAT_EQ(fade.color.a, 0.0f);
    // The second message joins the first in the container instead of replacing it.
    EXPECT_EQ(praise.Container()->ChildCount(), 2);

    // Each item ends itself and goes back to the pool; the next show reuses one.
    world.Seconds(1.5);
    // Finished items stay in the container as inactive children, so the active ones are counted;
    // the child count alone would still be 2.
    int active = 0;
    for (int i = 0; i < praise.Container()->ChildCount(); ++i) {
        active += praise.Container()->GetChild(i)->GetSceneObject().ActiveSelf() ? 1 : 0;
    }
    EXPECT_EQ(active, 0);
    praise.Show("AGAIN!");
    // Still two children and not three: the message took over a finished item.
    EXPECT_EQ(praise.Container()->ChildCount(), 2);
    praise.Clear();
    EXPECT_FALSE(fade.GetSceneObject().ActiveSelf());
    // The time scale is global, so the slow motion is ended here and not left for whatever runs
    // next.
    Engine::Time::SetTimeScale(1);
}

TEST_F(HudTest, EndOfRunScreensShowTheRunsGainAndThePlayersLiveTotal) {
    Start();
    StageCompleteScreen& done = Frame().Open<StageCompleteScreen>();
    world.Frames(1);
    Engine::UI::Text& gain = *done.CurrencyGainText();
    EXPECT_EQ(gain.text, "+0 <sprite name=\"coin\">");  // a run without coins
    // The screen is closed while the coins are added and then reopened, so the "+12" has to be
    // worked out on opening and not kept from the first time.
    Frame().Close<StageCompleteScreen>();
    world.heroInfo->CurrencyModel().ChangeCurrency("coin", 12);
    Frame().Open<StageCompleteScreen>();
    EXPECT_EQ(gain.text, "+12 <sprite name=\"coin\">");

    // The injector's currency model is the player's wallet, separate from the run's model in
    // heroInfo. The 12 coins of the run are not in it, so adding 40 gives a total of exactly 40.
    auto& injector = Rollshot::Composition::InjectionContainer::Instance().Injector();
    Rollshot::Data::CurrencyModel& wallet = *injector.Get<Rollshot::Data::CurrencyModel>();
    Engine::UI::Text& total = *done.TotalCurrencyBar()->CurrencyText();
    wallet.ChangeCurrency("coin", 40);
    // Unlike the gain, the total is expected to change while the screen stays open.
    EXPECT_EQ(total.text, "40");

    GameOverScreen& over = Frame().Open<GameOverScreen>();
    // The game over screen reads the run's coins too: 12, untouched by the 40 that went to the
    // wallet.
    EXPECT_EQ(over.CurrencyGainText()->text, "+12 <sprite name=\"coin\">");
    int revives = 0;
    int continues = 0;
    Engine::Subscription a = over.OnRevive.Subscribe([&] { ++revives; });
    Engine::Subscription b = over.OnContinue.Subscribe([&] { ++continues; });
    over.ReviveButton()->onClick.Raise();
    over.ContinueButton()->onClick.Raise();
    // One press each, one event each: neither button may set off the other's event.
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(continues, 1);
}

// Prompts of the authored config: "MOVE" for the first room of the test stage, "ROLL" for the
// second, plus a second prompt for the second room written here.
TEST_F(HudTest, EachPromptOfARoomIsShownInTurnWithTimeStoppedAndCloseComesAfterRealSeconds) {
    world.Write("data/tutorials/aim", R"({"type": "TutorialData", "Title": "AIM",
        "Description": "Stand still to shoot.", "DescriptionSprite": "ring",
        "StageIndex": 0, "RoomIndex": 1})");
    world.Write("data/tutorials/roll", R"({"type": "TutorialData", "Title": "ROLL",
        "Description": "Flick to roll.", "DescriptionSprite": "star",
        "StageIndex": 0, "RoomIndex": 1})");
    // A prompt for a room index that the two-room stage does not have. It is listed in the config,
    // so the test also shows that prompts of other rooms are left out.
    world.Write("data/tutorials/far", R"({"type": "TutorialData", "Title": "FAR",
        "Description": "Never.", "StageIndex": 0, "RoomIndex": 9})");
    // The order in this list decides the order on screen: "ROLL" comes before "AIM", although the
    // aim asset is written first.
    world.Write("data/tutorials/config", R"({"type": "TutorialConfigData", "tutorials": [
        "@data/tutorials/roll", "@data/tutorials/aim", "@data/tutorials/far"]})");
    StageSettings settings;
    // Prompts have to be switched on, and the stage index must match the StageIndex of 0 in the
    // prompts above.
    settings.screens = {{"showTutorials", true}, {"stageIndex", 0}};
    Start(3, settings);
    TutorialScreen& tutorial = Frame().Get<TutorialScreen>();

    world.rooms->LoadRoom(0);  // no prompt for the first room
    world.Frames(2);
    EXPECT_FALSE(tutorial.IsOpened());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

    world.rooms->LoadRoom(1);
    world.Frames(1);
    ASSERT_TRUE(tutorial.IsOpened());
    EXPECT_EQ(tutorial.TitleText()->text, "ROLL");
    EXPECT_EQ(tutorial.DescriptionText()->text, "Flick to roll.");
    EXPECT_EQ(tutorial.DescriptionImage()->sprite, "star");
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // The same button object serves both prompts, so this reference stays good for the second one.
    Engine::SceneObject& close = tutorial.CloseButton()->GetSceneObject();
    EXPECT_FALSE(close.ActiveSelf());
    world.Seconds(1.4);  // real seconds: time is stopped
    EXPECT_FALSE(close.ActiveSelf());
    // Hidden at 1.4 s and visible at 1.55 s, which pins the delay between the two without
    // depending on the exact frame.
    world.Seconds(0.15);
    EXPECT_TRUE(close.ActiveSelf());

    // The second prompt of the room follows the first, with its own delay; time stays stopped.
    tutorial.CloseButton()->onClick.Raise();
    world.Seconds(0.5);  // the close animation, then the next prompt
    ASSERT_TRUE(tutorial.IsOpened());
    EXPECT_EQ(tutorial.TitleText()->text, "AIM");
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // The button was visible when the first prompt was closed, so it has to be hidden again for
    // the second.
    EXPECT_FALSE(close.ActiveSelf());
    // Longer than the delay measured above, so the button is available again when it is pressed.
    world.Seconds(1.6);
    tutorial.CloseButton()->onClick.Raise();
    world.Seconds(0.5);
    // With both prompts of this room seen, the screen stays closed and time runs again; "FAR" does
    // not follow.
    EXPECT_FALSE(tutorial.IsOpened());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

    // Replaying the room shows its prompts again.
    world.rooms->LoadRoom(1);
    world.Frames(1);
    EXPECT_TRUE(tutorial.IsOpened());
    EXPECT_EQ(tutorial.TitleText()->text, "ROLL");
}

TEST_F(HudTest, ADeadHeroGetsTheGameOverScreenAndTheLastRoomTheStageComplete) {
    Start(2);
    world.rooms->LoadRoom(0);
    world.Frames(2);
    // Exactly the hero's two points of health, so reaching 0 counts as death. The screens are
    // checked without running a frame.
    Hit(2);
    GameOverScreen& over = Frame().Get<GameOverScreen>();
    EXPECT_TRUE(over.IsOpened());
    EXPECT_FALSE(Frame().Get<HeroStatusScreen>().IsOpened());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // Reviving undoes all of it: dialog closed, status screen back, time running and health at the
    // full 2 points.
    over.ReviveButton()->onClick.Raise();
    EXPECT_FALSE(over.IsOpened());
    EXPECT_TRUE(Frame().Get<HeroStatusScreen>().IsOpened());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(world.hero->Hp(), 2.0f);

    world.rooms->ForceComplete();  // the first of two rooms
    // The dialog may open some time after the room is completed, so the test waits for it instead
    // of looking at once.
    ASSERT_TRUE(world.RunUntil([&] { return Frame().Get<RoomCompleteScreen>().IsOpened(); }, 5));
    EXPECT_FALSE(Frame().Get<StageCompleteScreen>().IsOpened());
    // Loading the next room is what closes the room complete screen; no button is pressed.
    world.rooms->LoadRoom(1);
    world.Frames(1);
    EXPECT_FALSE(Frame().Get<RoomCompleteScreen>().IsOpened());
    // The same call as for the first room, but this is the last of the two, so the stage complete
    // screen takes the place of the room one.
    world.rooms->ForceComplete();
    ASSERT_TRUE(world.RunUntil([&] { return Frame().Get<StageCompleteScreen>().IsOpened(); }, 5));
    EXPECT_FALSE(Frame().Get<RoomCompleteScreen>().IsOpened());
    EXPECT_FALSE(Frame().Get<HeroStatusScreen>().IsOpened());
}

// An axis-aligned rectangle in screen pixels, with x0, y0 as the lower and x1, y1 as the upper
// bounds. The comparisons are strict, so rectangles that merely share an edge do not overlap: 0 to
// 10 and 10 to 20 are apart.
struct Box {
    float x0, y0, x1, y1;
    bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// Takes two opposite corners as minimum and maximum, which holds for rectangles that are not
// rotated. The object must have a RectTransform; both callers check for a component first.
Box ScreenBox(Engine::SceneObject& object) {
    auto corners = object.GetComponent<Engine::UI::RectTransform>()->ScreenCorners();
    return {corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

// Every drawn rectangle of `object` and below lies inside the screen, less its safe-area insets
// when `safe` (the shades behind dialogs cover the whole screen on purpose).
void ExpectInside(Engine::SceneObject& object, const Box& screen, const std::string& where) {
    // An inactive object hides its whole subtree, so nothing below it is measured either.
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // Only the exempt object's own rectangle is skipped. Its children are still visited below, so
    // content placed under a shade is measured.
    if (object.GetComponent<Engine::UI::Graphic>() && object.Name() != "Shade" &&
        object.Name() != "Vignette" && object.Name() != "Fade") {
        Box b = ScreenBox(object);
        // Half a pixel of slack on each side absorbs rounding from scaling the layout to the
        // screen.
        EXPECT_TRUE(b.x0 >= screen.x0 - 0.5f && b.y0 >= screen.y0 - 0.5f &&
                    b.x1 <= screen.x1 + 0.5f && b.y1 <= screen.y1 + 0.5f)
            << where << ": " << object.Name() << " at " << b.x0 << "," << b.y0 << " - " << b.x1
            << "," << b.y1;
    }
    // Children are tested against the same screen box and not their parent's, since a child may
    // reach beyond its parent.
    for (const auto& child : object.Children()) {
        ExpectInside(*child, screen, where);
    }
}

// The direct children of `parent` with a rectangle do not overlap one another.
void ExpectApart(Engine::SceneObject& parent, const std::string& where) {
    std::vector<Engine::SceneObject*> shown;
    for (const auto& child : parent.Children()) {
        if (child->ActiveInHierarchy() && child->GetComponent<Engine::UI::RectTransform>()) {
            shown.push_back(child.get());
        }
    }
    // Starting j after i compares each pair once and never an object with itself; four children
    // make six checks. Deeper levels are not looked at.
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(ScreenBox(*shown[i]).Overlaps(ScreenBox(*shown[j])))
                << where << ": " << shown[i]->Name() << " and " << shown[j]->Name();
        }
    }
}

// Phones in portrait (9:16 and 9:19.5, the taller one with a notch and a home bar) and a
// landscape window.
TEST_F(HudTest, EveryScreenFitsInsideTheSafeAreaWithNothingOverlapping) {
    StageSettings settings;
    settings.screens = {{"showTutorials", true}, {"stageIndex", 0}};
    // Tied to room 0, the room loaded below, so the tutorial dialog is measured holding a long
    // description that has to wrap or fit.
    world.Write("data/tutorials/long", R"({"type": "TutorialData", "Title": "ROLL",
        "Description": "Flick the stick to its edge and let go to roll through enemy shots.",
        "DescriptionSprite": "star", "StageIndex": 0, "RoomIndex": 0})");
    world.Write("data/tutorials/config",
                R"({"type": "TutorialConfigData", "tutorials": ["@data/tutorials/long"]})");
    Start(20, settings);
    world.rooms->LoadRoom(0);
    world.Frames(1);
    Frame().Open<StageCompleteScreen>();
    world.Frames(30);  // open animations

    struct Size {
        // The insets are listed in the order SetSafeAreaInsets takes them, as the loop passes them
        // straight on.
        int width, height, left, bottom, right, top;
    };
    for (Size size : {Size{1080, 1920, 0, 0, 0, 0}, Size{1170, 2532, 0, 102, 0, 141},
                      Size{1280, 720, 0, 0, 0, 0}, Size{540, 960, 0, 0, 0, 0}}) {
        Engine::Screen::SetSize(size.width, size.height);
        Engine::Screen::SetSafeAreaInsets(size.left, size.bottom, size.right, size.top);
        // A frame lets the layout pick up the new size and insets before anything is measured.
        world.Frames(1);
        std::string where = std::to_string(size.width) + "x" + std::to_string(size.height);
        // Insets count inwards from the edges: for 1170x2532 with 102 at the bottom and 141 at the
        // top, the box runs from y 102 to 2532 - 141 = 2391.
        Box safe{static_cast<float>(size.left), static_cast<float>(size.bottom),
                 static_cast<float>(size.width - size.right),
                 static_cast<float>(size.height - size.top)};

        Engine::SceneObject& hud = Frame().Get<HeroStatusScreen>().GetSceneObject();
        ExpectInside(*hud.Find("SafeArea"), safe, where);
        ExpectApart(*hud.Find("SafeArea"), where + " hud");
        for (Engine::SceneObject* dialog : {&Frame().Get<PauseScreen>().GetSceneObject(),
                                            &Frame().Get<RoomCompleteScreen>().GetSceneObject(),
                                            &Frame().Get<StageCompleteScreen>().GetSceneObject(),
                                            &Frame().Get<GameOverScreen>().GetSceneObject(),
                                            &Frame().Get<TutorialScreen>().GetSceneObject()}) {
            // Dialogs are activated directly and put back afterwards, so those that were open stay
            // open and the others do not pile up over the next one or the next screen size.
            bool wasOpen = dialog->ActiveSelf();
            dialog->SetActive(true);
            world.Frames(1);
            ExpectInside(*dialog, safe, where + " " + dialog->Name());
            // The shade lies behind the panel by design, so overlaps are looked for among the
            // panel's children and not the dialog's own.
            ExpectApart(*dialog->Find("Panel"), where + " " + dialog->Name());
            dialog->SetActive(wasOpen);
        }
    }
    // Screen size and insets are global, so they are put back for whatever runs next.
    Engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
    Engine::Screen::SetSize(1080, 1920);
}

}  // namespace
