#include "src/bot/Bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "src/composition/InjectionContainer.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/Units.h"
#include "src/gameplay/stage/CoverSpotController.h"
#include "src/gameplay/stage/EnemyController.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/GameInfo.h"
#include "src/gameplay/stage/PickUpController.h"
#include "src/gameplay/stage/PickUpManager.h"
#include "src/gameplay/stage/RoomManager.h"
#include "src/home/HomeScreen.h"
#include "src/input/SingleJoystick.h"
#include "src/ui/PauseScreen.h"
#include "src/ui/RoomTestScreens.h"
#include "src/ui/StageCompleteScreen.h"
#include "src/ui/TutorialScreen.h"
#include "src/ui/UIFrame.h"

namespace Rollshot::Bot {
namespace {

using Engine::Vec2;
using Engine::Vec3;

// The scene a stage is played in; leaving it ends the run.
constexpr const char* kGameScene = "GameScene";
// A button is pressed once it has been on screen, pressable, this many frames (a player reads
// the screen first, and a screen that animates in has settled).
constexpr int kDwellFrames = 20;

enum ButtonKind { kPlay, kPrompt, kRoomComplete, kStageComplete, kGameOver };

Rollshot::Composition::Injector& TheInjector() {
    return Rollshot::Composition::InjectionContainer::Instance().Injector();
}

Vec2 Floor(Vec3 v) {
    return {v.x, v.z};
}

FloorBox FloorOf(const Engine::Bounds& b) {
    Vec3 lo = b.Min();
    Vec3 hi = b.Max();
    return {{lo.x, lo.z}, {hi.x, hi.z}};
}

// The point a finger presses to hit `button`, when the button would take it there now.
std::optional<Vec2> PressPoint(Engine::UI::Button* button) {
    if (!button || !button->IsInteractable() || !button->GetSceneObject().ActiveInHierarchy()) {
        return std::nullopt;
    }
    auto* rect = button->GetSceneObject().GetComponent<Engine::UI::RectTransform>();
    if (!rect) {
        return std::nullopt;
    }
    Engine::UI::Rect bounds = rect->ScreenBounds();
    if (bounds.width < 1 || bounds.height < 1) {
        return std::nullopt;
    }
    Vec2 centre{bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f};
    Engine::UI::Graphic* hit = Engine::UI::EventSystem::Instance().Raycast(centre);
    for (Engine::SceneObject* o = hit ? &hit->GetSceneObject() : nullptr; o; o = o->Parent()) {
        if (o == &button->GetSceneObject()) {
            return centre;
        }
    }
    return std::nullopt;
}

template <typename T>
T* OpenScreen(Rollshot::UI::UIFrame* frame) {
    if (!frame || !frame->IsCreated(Engine::TypeKey::Of<T>())) {
        return nullptr;
    }
    T& screen = frame->Get<T>();
    return screen.IsOpened() ? &screen : nullptr;
}

// Where the thumb lands on the stick's area: low in its middle, where a thumb rests, and where
// the stick (not a button over it) takes the press.
std::optional<Vec2> ThumbPoint(Rollshot::Input::SingleJoystick& stick) {
    auto* rect = stick.GetSceneObject().GetComponent<Engine::UI::RectTransform>();
    if (!rect) {
        return std::nullopt;
    }
    Engine::UI::Rect area = rect->ScreenBounds();
    for (float up : {0.22f, 0.3f, 0.15f, 0.4f, 0.5f}) {
        for (float across : {0.5f, 0.35f, 0.65f}) {
            Vec2 at{area.x + area.width * across, area.y + area.height * up};
            Engine::UI::Graphic* hit = Engine::UI::EventSystem::Instance().Raycast(at);
            if (hit && hit->GetComponentInParent<Rollshot::Input::SingleJoystick>() == &stick) {
                return at;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

Bot::Bot(Engine::Runtime& runtime, Settings settings)
    : _runtime(runtime), _input(runtime.Service<Engine::Input>()), _settings(settings) {
    _input.SetSource([this](std::vector<Engine::InputChange>& out) { Step(out); });
}

Bot::~Bot() {
    _input.SetSource(nullptr);
}

void Bot::Finish(const char* result) {
    _finished = true;
    _report.result = result;
}

void Bot::Step(std::vector<Engine::InputChange>& out) {
    if (_settings.reactionFrames <= 0) {
        Act(out);
        return;
    }
    std::string scene = _scene;
    std::vector<Engine::InputChange> now;
    Act(now);
    if (_scene != scene) {
        // What the hands meant for the last scene's screen never reaches this one.
        _delayed.clear();
    }
    _delayed.push_back(std::move(now));
    if (static_cast<int>(_delayed.size()) > _settings.reactionFrames) {
        out.insert(out.end(), _delayed.front().begin(), _delayed.front().end());
        _delayed.pop_front();
    }
}

void Bot::Act(std::vector<Engine::InputChange>& out) {
    ++_framesSincePress;
    if (_finished) {
        _hands.LiftThumb(out);
        _hands.ReleaseTap(out);
        return;
    }
    ++_report.frames;
    FollowScene();
    if (_finished) {
        return;
    }
    if (_settings.maxFrames > 0 && _report.frames >= _settings.maxFrames) {
        _hands.LiftThumb(out);
        _hands.ReleaseTap(out);
        Finish("timeout");
        return;
    }
    if (Tap(out)) {
        return;
    }
    Play(out);
}

void Bot::FollowScene() {
    const std::string& scene = _runtime.ActiveScene().Name();
    if (scene == _scene) {
        return;
    }
    bool leftStage = _scene == kGameScene;
    _scene = scene;
    // Whatever the old scene's stick and buttons were, they are gone.
    _hands.DropThumb();
    _candidate = nullptr;
    _candidateFrames = 0;
    _roomTestScreens.Reset();
    _lookedForRoomTest = false;
    _room = nullptr;
    _roomComplete.Reset();
    _roomManager.Reset();
    if (leftStage) {
        Finish(_stageConfirmed ? "cleared" : "died");
    }
}

Rollshot::UI::UIFrame* Bot::Frame() {
    if (auto* frame = TheInjector().Get<Rollshot::UI::UIFrame>()) {
        return frame;
    }
    // The room test scene keeps its screens' frame to itself.
    if (!_lookedForRoomTest) {
        _lookedForRoomTest = true;
        for (const auto& root : _runtime.ActiveScene().Roots()) {
            if (auto* screens = root->GetComponentInChildren<Rollshot::UI::RoomTestScreens>()) {
                _roomTestScreens.Reset(screens);
                break;
            }
        }
    }
    Rollshot::UI::RoomTestScreens* screens = _roomTestScreens.Get();
    return screens ? &screens->Frame() : nullptr;
}

Engine::UI::Button* Bot::ButtonToPress(int& kind) {
    Rollshot::UI::UIFrame* frame = Frame();
    if (auto* s = OpenScreen<Rollshot::UI::TutorialScreen>(frame)) {
        kind = kPrompt;
        return s->CloseButton();
    }
    if (auto* s = OpenScreen<Rollshot::UI::GameOverScreen>(frame)) {
        kind = kGameOver;
        return s->ContinueButton();
    }
    if (auto* s = OpenScreen<Rollshot::UI::StageCompleteScreen>(frame)) {
        kind = kStageComplete;
        return s->ContinueButton();
    }
    if (auto* s = OpenScreen<Rollshot::UI::RoomCompleteScreen>(frame)) {
        kind = kRoomComplete;
        return s->ContinueButton();
    }
    if (_settings.pressPlay && !_pressedPlay && !_playedStage) {
        if (auto* s = OpenScreen<Rollshot::Home::HomeScreen>(frame)) {
            kind = kPlay;
            return s->playButton;
        }
    }
    return nullptr;
}

bool Bot::Tap(std::vector<Engine::InputChange>& out) {
    if (_hands.Tapping()) {
        _hands.ReleaseTap(out);
        return true;
    }
    int kind = -1;
    Engine::UI::Button* button = ButtonToPress(kind);
    std::optional<Vec2> at = PressPoint(button);
    if (!at) {
        _candidate = nullptr;
        _candidateFrames = 0;
        return false;
    }
    if (button != _candidate) {
        _candidate = button;
        _candidateFrames = 0;
    }
    // The thumb leaves the stick first: a screen over the room means the room waits.
    _hands.LiftThumb(out);
    if (++_candidateFrames < kDwellFrames) {
        return true;
    }
    _hands.PressTap(*at, out);
    _candidate = nullptr;
    _candidateFrames = 0;
    switch (kind) {
        case kPlay:
            _pressedPlay = true;
            break;
        case kStageComplete:
            _stageConfirmed = true;
            // Without a way home (the room test), the confirmed stage is the end of the run.
            if (_scene != kGameScene) {
                Finish("cleared");
            }
            break;
        case kGameOver:
            _gameOverConfirmed = true;
            break;
        default:
            break;
    }
    return true;
}

void Bot::Watch(Rollshot::Combat::HeroController* hero) {
    auto* rooms = TheInjector().Get<Rollshot::Stage::RoomManager>();
    if (rooms && _roomManager.Raw() != rooms) {
        _roomManager.Reset(rooms);
        _roomComplete = rooms->OnRoomComplete.Subscribe([this] {
            ++_report.roomsCleared;
            OnRoomCleared.Raise();
        });
    }
    if (!hero) {
        return;
    }
    _playedStage = true;
    if (auto* info = TheInjector().Get<Rollshot::Stage::GameInfo>()) {
        _report.stageIndex = info->SelectedStageIndex();
    }
    if (_hero.Raw() != hero) {
        _hero.Reset(hero);
        _heroHp = hero->Hp();
    }
    if (hero->Hp() < _heroHp) {
        ++_report.hits;
    }
    _heroHp = hero->Hp();
    bool dead = hero->IsDead();
    if (dead && !_heroDead) {
        ++_report.deaths;
    }
    _heroDead = dead;
    if (Rollshot::Combat::HeroInfo* info = hero->HeroInfo()) {
        float coins = 0;
        for (const auto& [uid, amount] : info->CurrencyModel().CurrencySave().GetCurrencies()) {
            coins += amount;
        }
        _report.coins = coins;
    }
}

void Bot::LookAtRoom() {
    _walls.clear();
    _covers.clear();
    int wallLayer = Engine::Layers::NameToLayer("Wall");
    for (Engine::Collider* c : Engine::Physics::Instance().Colliders()) {
        Engine::SceneObject& object = c->GetSceneObject();
        if (!c->IsActiveAndEnabled() || c->IsDestroyed()) {
            continue;
        }
        if (c->IsTrigger()) {
            if (object.GetComponent<Rollshot::Stage::CoverSpotController>()) {
                _covers.push_back(FloorOf(c->Bounds()));
            }
            continue;
        }
        if (c->AttachedRigidbody() || (object.Layer() != wallLayer && object.Layer() != 0)) {
            continue;
        }
        Engine::SceneObject& root = Rollshot::Combat::RootOf(object);
        if (root.GetComponent<Rollshot::Combat::HeroController>() ||
            root.GetComponent<Rollshot::Stage::EnemyController>()) {
            continue;
        }
        Engine::Bounds b = c->Bounds();
        // The floor is under the hero's feet; a wall stands in its way.
        if (b.Max().y < 0.25f || b.Min().y > 1.6f) {
            continue;
        }
        _walls.push_back(FloorOf(b));
    }
}

Sight Bot::Look(Rollshot::Combat::HeroController& hero) {
    Sight s;
    Vec3 at = hero.GetTransform().Position();
    s.hero = Floor(at);
    if (auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(hero.HitCollider())) {
        s.heroRadius = capsule->Radius();
    }
    s.rolling = hero.IsRolling();
    s.canRoll = hero.RollEnabled() && !s.rolling;
    s.protectedNow = !hero.CanGetHit();
    s.hasTarget = hero.HasTarget();
    s.standing = hero.CurrentDirection().SqrMagnitude() < 1e-10f;
    if (!s.rolling && !s.standing && hero.CurrentSpeed() > 0.5f) {
        _walkSpeed = hero.CurrentSpeed();
    }
    s.walkSpeed = _walkSpeed;
    s.rollTime = hero.RollTime();
    // A roll covers about this much: full speed, then slowing down to its end.
    s.rollDistance = std::clamp(hero.RollTime() * 8.0f, 1.5f, 6.0f);
    s.attackRange = hero.AttackRange();

    Rollshot::Stage::RoomManager* rooms = _roomManager.Get();
    const Rollshot::Stage::RoomController* room = rooms ? rooms->Room() : nullptr;
    if (room != _room || _report.frames - _roomLookFrame >= 120) {
        _room = room;
        _roomLookFrame = _report.frames;
        LookAtRoom();
    }
    s.walls = _walls;
    s.covers = _covers;

    if (auto* shots = TheInjector().Get<Rollshot::Combat::ProjectileManager>()) {
        for (const Rollshot::Combat::ProjectileController* p : shots->ActiveProjectiles()) {
            if (!p->IsActive() || p->TeamData() != Rollshot::Combat::TeamData::Enemy) {
                continue;
            }
            Threat t;
            t.position = Floor(p->GetTransform().Position());
            t.velocity = Floor(p->Velocity());
            if (Engine::Collider* c = p->HitCollider()) {
                Engine::Bounds b = c->Bounds();
                t.radius = std::max(b.extents.x, b.extents.z);
            }
            s.threats.push_back(t);
        }
    }
    if (auto* enemies = TheInjector().Get<Rollshot::Stage::EnemyManager>()) {
        for (const Rollshot::Stage::EnemyController* e : enemies->ActiveEnemies()) {
            s.enemies.push_back(Floor(e->GetTransform().Position()));
        }
    }
    if (auto* pickUps = TheInjector().Get<Rollshot::Stage::PickUpManager>()) {
        const auto& moving = pickUps->MovingPickUps();
        for (const Rollshot::Stage::PickUpController* p : pickUps->ActivePickUps()) {
            if (std::find(moving.begin(), moving.end(), p) == moving.end()) {
                s.pickUps.push_back(Floor(p->GetTransform().Position()));
            }
        }
    }
    return s;
}

void Bot::Play(std::vector<Engine::InputChange>& out) {
    auto* hero = TheInjector().Get<Rollshot::Combat::HeroController>();
    Watch(hero);
    auto* stick = TheInjector().Get<Rollshot::Input::SingleJoystick>();
    if (!hero || !stick || !stick->IsActiveAndEnabled() || hero->IsDead()) {
        _hands.LiftThumb(out);
        return;
    }
    if (_hands.ThumbDown() && stick->ActivePointer() != BotHands::ThumbId &&
        _framesSincePress > _settings.reactionFrames + 1) {
        // The stick let go of the thumb (switched off and on between rooms): lift and press
        // again at the next frame.
        _hands.LiftThumb(out);
        return;
    }
    Sight sight = Look(*hero);
    Intent intent = _pilot.Decide(sight);
    const Rollshot::Input::VirtualJoystick& model = stick->Stick();
    if (!_hands.ThumbDown()) {
        if (intent.kind == Intent::Kind::Stand) {
            return;
        }
        std::optional<Vec2> rest = ThumbPoint(*stick);
        if (!rest) {
            return;
        }
        _hands.PressThumb(*rest, out);
        _framesSincePress = 0;
    }
    switch (intent.kind) {
        case Intent::Kind::Stand:
            _hands.PushThumb({}, 0, false, out);
            break;
        case Intent::Kind::Walk: {
            // Past the outer dead zone: full speed.
            float pixels = std::min(model.OuterDeadzone() + 8, model.MaxDistance());
            bool nudge = sight.standing && !sight.rolling;
            _hands.PushThumb(intent.direction, pixels, nudge, out);
            break;
        }
        case Intent::Kind::Roll:
            _hands.Flick(intent.direction, std::max(model.OuterDeadzone(), model.MaxDistance()),
                         out);
            break;
    }
}

}  // namespace Rollshot::Bot
