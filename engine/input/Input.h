#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Engine {

// Keys by their place on the keyboard (W is where W is on a US layout, whatever the layout).
enum class Key : uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    Backquote,
    Up,
    Down,
    Left,
    Right,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    Count
};

// Buttons by position (A is the bottom face button).
enum class GamepadButton : uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

enum class PointerPhase : uint8_t { Down, Move, Up };

// One change of a pointer. Touches have ids 0, 1, 2... (the lowest free one when a finger lands,
// kept until it lifts); the mouse is -1 (left button), -2 (right) and -3 (middle) while the
// button is held. Positions are in screen pixels with the origin at the bottom-left corner, y up.
struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vec2 position;
    Vec2 delta;          // since the pointer's previous event (zero on Down)
    Vec2 pressPosition;  // where it went down
    // An Up that was not a release (focus lost, a second Down for a pointer already down).
    bool canceled = false;
};

struct PointerState {
    int pointerId = 0;
    Vec2 position;
    Vec2 pressPosition;
};

// One change fed to the input, as it is delivered (and as replays store it).
struct InputChange {
    enum class Kind : uint8_t { Pointer, Key, Button, Release, Mouse, Stick, Connected, Count };
    Kind kind = Kind::Release;
    PointerPhase phase = PointerPhase::Down;  // Pointer
    bool down = false;                        // Key, Button, Connected
    uint8_t code = 0;                         // the Key or GamepadButton
    int pointerId = 0;                        // Pointer
    Vec2 position;                            // Pointer, Mouse; the raw value for Stick
    bool operator==(const InputChange&) const = default;
};

// What the player does with touch, mouse, keyboard and gamepad. The platform (or a test) feeds
// changes as they happen; they are queued and delivered together in the input step of the next
// frame, in the order fed: the state below changes then and OnPointer and OnKey are raised for
// each change. Components see this frame's input from their Update on.
class Input {
public:
    static constexpr int MousePointerId = -1;
    // Stick offsets shorter than this read zero.
    static constexpr float GamepadDeadZone = 0.2f;

    // Subscribes to the running engine's input step.
    Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The running engine's (a service of the runtime).
    static Input& Instance();

    // ---- feeding
    void PointerDown(int pointerId, Vec2 position);
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);
    void SetMousePosition(Vec2 position) { _pendingMouse = position; }
    void KeyDown(Key key);
    void KeyUp(Key key);
    void GamepadButtonDown(GamepadButton button);
    void GamepadButtonUp(GamepadButton button);
    // Raw stick (-1..1 each way, y up); the dead zone is applied on reading.
    void SetGamepadLeftStick(Vec2 value) { _pendingStick = value; }
    void SetGamepadConnected(bool connected) { _pendingConnected = connected; }
    // Lets go of everything held (the window lost focus): an Up marked canceled for every pointer
    // down, a release for every key and button held, and the stick back to the centre. Changes
    // already queued are delivered first.
    void ReleaseAll();

    // Delivers the queued changes. The input step calls it; tests may too.
    void Dispatch();

    // ---- recording and replaying
    // Called at every Dispatch with the changes it delivers, in order (a recorder).
    using Observer = std::function<void(std::span<const InputChange>)>;
    void SetObserver(Observer observer) { _observer = std::move(observer); }
    // While a source is set, what is fed is dropped and each Dispatch delivers the changes the
    // source appends instead (a replay drives the game; the player's hands do not).
    using Source = std::function<void(std::vector<InputChange>&)>;
    void SetSource(Source source);
    bool HasSource() const { return static_cast<bool>(_source); }

    // ---- this frame
    Event<const PointerEvent&> OnPointer;
    Event<Key, bool> OnKey;  // (key, down)
    std::span<const PointerEvent> PointerEvents() const { return _frameEvents; }

    bool IsPointerDown(int pointerId) const;
    std::optional<Vec2> PointerPosition(int pointerId) const;
    // Pointers down now, in the order they went down.
    std::span<const PointerState> Pointers() const { return _pointers; }
    int TouchCount() const;
    Vec2 MousePosition() const { return _mouse; }

    // Held now / went down this frame / went up this frame.
    bool GetKey(Key key) const { return _keys[Index(key)].held; }
    bool GetKeyDown(Key key) const { return _keys[Index(key)].pressed; }
    bool GetKeyUp(Key key) const { return _keys[Index(key)].released; }
    bool GetButton(GamepadButton b) const { return _buttons[Index(b)].held; }
    bool GetButtonDown(GamepadButton b) const { return _buttons[Index(b)].pressed; }
    bool GetButtonUp(GamepadButton b) const { return _buttons[Index(b)].released; }
    bool GamepadConnected() const { return _connected; }
    // With the dead zone: length 0 to 1.
    Vec2 GamepadLeftStick() const;

    // The direction the desktop player steers (y = up the screen / forward): WASD or the arrows
    // (length 1 when any is held), or the gamepad's left stick when that reads longer.
    Vec2 MoveVector() const;
    // The roll gesture of the desktop player: space or the gamepad's A went down this frame.
    bool RollPressed() const;

private:
    using Pending = InputChange;
    struct ButtonState {
        bool held = false;
        bool pressed = false;
        bool released = false;
    };
    template <typename E>
    static size_t Index(E e) {
        return static_cast<size_t>(e);
    }

    void Feed(const Pending& change);
    void Deliver(const Pending& change);
    void DeliverPointer(PointerPhase phase, int id, Vec2 position, bool canceled);
    void ReleaseHeld();
    PointerState* FindPointer(int id);
    const PointerState* FindPointer(int id) const;

    std::vector<Pending> _pending;
    std::vector<Pending> _delivering;
    std::vector<PointerEvent> _frameEvents;
    std::vector<PointerState> _pointers;
    std::array<ButtonState, static_cast<size_t>(Key::Count)> _keys{};
    std::array<ButtonState, static_cast<size_t>(GamepadButton::Count)> _buttons{};
    Vec2 _mouse;
    std::optional<Vec2> _pendingMouse;
    Vec2 _stick;
    std::optional<Vec2> _pendingStick;
    bool _connected = false;
    std::optional<bool> _pendingConnected;
    Observer _observer;
    Source _source;
    Subscription _inputStep;
};

}  // namespace Engine
