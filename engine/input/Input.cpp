/*
 * Collects input changes as they arrive and applies them in one batch per input step, so that
 * state stays stable between steps. Feeding methods append to a queue; Dispatch clears the
 * previous step's edges and events, builds the delivery list from the queue or from an installed
 * source, shows it to the observer, and then applies it in order. Delivery updates the held state
 * and raises the pointer and key events. The query methods read the resulting state, so a fed
 * change is not visible to them until the next Dispatch.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine {

Input::Input() {
    // An Input built while no Runtime exists gets no subscription, so nothing here drives its
    // Dispatch.
    if (Runtime* runtime = Runtime::CurrentOrNull()) {
        _inputStep = runtime->InputStep.Subscribe([this] { Dispatch(); });
    }
}

Input& Input::Instance() {
    return Runtime::Instance().Service<Input>();
}

void Input::PointerDown(int pointerId, Vec2 position) {
    // For pointers the phase decides what happens; the down flag is not read on delivery.
    Feed({Pending::Kind::Pointer, PointerPhase::Down, true, 0, pointerId, position});
}

void Input::PointerMove(int pointerId, Vec2 position) {
    Feed({Pending::Kind::Pointer, PointerPhase::Move, true, 0, pointerId, position});
}

void Input::PointerUp(int pointerId, Vec2 position) {
    Feed({Pending::Kind::Pointer, PointerPhase::Up, false, 0, pointerId, position});
}

void Input::KeyDown(Key key) {
    // Unknown and Count are filtered out before the key becomes an index into the state table.
    if (key != Key::Unknown && key != Key::Count) {
        Feed({Pending::Kind::Key, {}, true, static_cast<uint8_t>(key), 0, {}});
    }
}

void Input::KeyUp(Key key) {
    if (key != Key::Unknown && key != Key::Count) {
        Feed({Pending::Kind::Key, {}, false, static_cast<uint8_t>(key), 0, {}});
    }
}

void Input::GamepadButtonDown(GamepadButton button) {
    if (button != GamepadButton::Count) {
        Feed({Pending::Kind::Button, {}, true, static_cast<uint8_t>(button), 0, {}});
    }
}

void Input::GamepadButtonUp(GamepadButton button) {
    if (button != GamepadButton::Count) {
        Feed({Pending::Kind::Button, {}, false, static_cast<uint8_t>(button), 0, {}});
    }
}

void Input::ReleaseAll() {
    // The release is queued like any other change, so changes fed before it are still delivered
    // first.
    Feed({Pending::Kind::Release, {}, false, 0, 0, {}});
}

void Input::Feed(const Pending& change) {
    // While a source is installed it is the sole supplier, and changes fed here are dropped rather
    // than kept for later.
    if (!_source) {
        _pending.push_back(change);
    }
}

void Input::SetSource(Source source) {
    _source = std::move(source);
    // Discard whatever was waiting, so that input gathered before the switch does not surface in a
    // later frame, whether a source is being installed or removed.
    _pending.clear();
    _pendingMouse.reset();
    _pendingStick.reset();
    _pendingConnected.reset();
}

void Input::Dispatch() {
    // Pressed and released describe one step, so they are reset before new changes arrive. The
    // held flag carries over.
    for (auto& k : _keys) {
        k.pressed = k.released = false;
    }
    for (auto& b : _buttons) {
        b.pressed = b.released = false;
    }
    _frameEvents.clear();
    // Changes fed while these are delivered wait for the next frame.
    _delivering.clear();
    // The source fills the same list that the queue would, so everything below treats both alike.
    if (_source) {
        _source(_delivering);
    } else {
        // The latest mouse, stick and connection state go first, as they were set before the
        // queued changes were delivered.
        if (_pendingMouse) {
            _delivering.push_back({Pending::Kind::Mouse, {}, false, 0, 0, *_pendingMouse});
            _pendingMouse.reset();
        }
        if (_pendingStick) {
            _delivering.push_back({Pending::Kind::Stick, {}, false, 0, 0, *_pendingStick});
            _pendingStick.reset();
        }
        if (_pendingConnected) {
            _delivering.push_back({Pending::Kind::Connected, {}, *_pendingConnected, 0, 0, {}});
            _pendingConnected.reset();
        }
        _delivering.insert(_delivering.end(), _pending.begin(), _pending.end());
        _pending.clear();
    }
    // The observer sees the complete list before any of it is applied, in delivery order.
    if (_observer) {
        _observer(_delivering);
    }
    for (const Pending& change : _delivering) {
        Deliver(change);
    }
    _delivering.clear();
}

void Input::Deliver(const Pending& change) {
    // Reacts to transitions, not repeats: a second down while held sets nothing. A down and an up
    // in the same step leave pressed and released both true with held false, so a quick tap is not
    // lost.
    auto press = [](ButtonState& s, bool down) {
        if (down && !s.held) {
            s.held = true;
            s.pressed = true;
        } else if (!down && s.held) {
            s.held = false;
            s.released = true;
        }
    };
    switch (change.kind) {
        case Pending::Kind::Pointer:
            DeliverPointer(change.phase, change.pointerId, change.position, false);
            break;
        case Pending::Kind::Key: {
            // The code may come from a source that bypassed the checks in KeyDown, so it is tested
            // before indexing.
            if (change.code >= _keys.size()) {
                break;
            }
            ButtonState& s = _keys[change.code];
            bool was = s.held;
            press(s, change.down);
            // Repeated downs for a held key, and ups for one that is not held, raise no event.
            if (was != s.held) {
                OnKey.RaiseSafe(static_cast<Key>(change.code), change.down);
            }
            break;
        }
        case Pending::Kind::Button:
            if (change.code < _buttons.size()) {
                press(_buttons[change.code], change.down);
            }
            break;
        case Pending::Kind::Release:
            ReleaseHeld();
            break;
        case Pending::Kind::Mouse:
            _mouse = change.position;
            break;
        case Pending::Kind::Stick:
            _stick = change.position;
            break;
        case Pending::Kind::Connected:
            _connected = change.down;
            break;
        case Pending::Kind::Count:
            break;
    }
}

void Input::ReleaseHeld() {
    // Each delivered Up erases its entry, so the loop takes the front until the list is empty
    // instead of iterating. The state is copied because the original is erased during the call.
    // Passing its last position makes the delta zero.
    while (!_pointers.empty()) {
        PointerState p = _pointers.front();
        DeliverPointer(PointerPhase::Up, p.pointerId, p.position, true);
    }
    for (size_t i = 0; i < _keys.size(); ++i) {
        if (_keys[i].held) {
            _keys[i].held = false;
            _keys[i].released = true;
            OnKey.RaiseSafe(static_cast<Key>(i), false);
        }
    }
    for (auto& b : _buttons) {
        if (b.held) {
            b.held = false;
            b.released = true;
        }
    }
    // A stick has no release edge, so it is centred directly.
    _stick = {};
}

// Updates the pointer list first, then records the event and raises it, so handlers already see
// the new state. A Down adds an entry, a Move changes it and an Up removes it.
void Input::DeliverPointer(PointerPhase phase, int id, Vec2 position, bool canceled) {
    PointerState* state = FindPointer(id);
    PointerEvent event;
    event.phase = phase;
    event.pointerId = id;
    event.position = position;
    event.canceled = canceled;
    switch (phase) {
        case PointerPhase::Down:
            if (state) {
                // Down twice without an Up: end the first press so every Down has its Up.
                DeliverPointer(PointerPhase::Up, id, state->position, true);
            }
            // Do not use `state` from here on: the nested Up may have erased its entry, and
            // push_back can relocate the list.
            _pointers.push_back({id, position, position});
            event.pressPosition = position;
            break;
        case PointerPhase::Move:
            // A move without a press is ignored entirely: no event is recorded, and the mouse
            // position is not updated here.
            if (!state) {
                return;
            }
            // The delta is measured from the last position, so compute it before that is
            // overwritten: (10, 10) to (13, 9) gives (3, -1).
            event.delta = position - state->position;
            event.pressPosition = state->pressPosition;
            state->position = position;
            break;
        case PointerPhase::Up:
            if (!state) {
                return;
            }
            event.delta = position - state->position;
            // Copy the press position before the erase, which invalidates `state`.
            event.pressPosition = state->pressPosition;
            std::erase_if(_pointers, [id](const PointerState& p) { return p.pointerId == id; });
            break;
    }
    if (id == MousePointerId) {
        _mouse = position;
    }
    _frameEvents.push_back(event);
    OnPointer.RaiseSafe(event);
}

PointerState* Input::FindPointer(int id) {
    for (auto& p : _pointers) {
        if (p.pointerId == id) {
            return &p;
        }
    }
    return nullptr;
}

const PointerState* Input::FindPointer(int id) const {
    for (const auto& p : _pointers) {
        if (p.pointerId == id) {
            return &p;
        }
    }
    return nullptr;
}

bool Input::IsPointerDown(int pointerId) const {
    return FindPointer(pointerId) != nullptr;
}

std::optional<Vec2> Input::PointerPosition(int pointerId) const {
    const PointerState* p = FindPointer(pointerId);
    return p ? std::optional<Vec2>(p->position) : std::nullopt;
}

int Input::TouchCount() const {
    // Pointers with negative ids are left out of the count.
    return static_cast<int>(std::count_if(_pointers.begin(), _pointers.end(),
                                          [](const PointerState& p) { return p.pointerId >= 0; }));
}

Vec2 Input::GamepadLeftStick() const {
    float m = _stick.Magnitude();
    if (m < GamepadDeadZone) {
        return {};
    }
    // Rescales the rest of the range so that output grows from 0 at the edge of the dead zone
    // instead of jumping. With a dead zone of 0.2, for example, a magnitude of 0.6 gives 0.5. The
    // cap keeps diagonals from exceeding length 1.
    float scaled = std::min(1.0f, (m - GamepadDeadZone) / (1.0f - GamepadDeadZone));
    return _stick / m * scaled;
}

Vec2 Input::MoveVector() const {
    auto held = [this](Key a, Key b) { return GetKey(a) || GetKey(b); };
    // Opposite keys cancel out: holding A and D gives 1 - 1 = 0.
    Vec2 keys{
        static_cast<float>(held(Key::D, Key::Right)) - static_cast<float>(held(Key::A, Key::Left)),
        static_cast<float>(held(Key::W, Key::Up)) - static_cast<float>(held(Key::S, Key::Down))};
    // Without this, a diagonal would be about 1.41 long and faster than a straight direction.
    keys = keys.Normalized();
    Vec2 stick = GamepadLeftStick();
    // The longer vector wins outright rather than the two being added, and a tie goes to the keys.
    return stick.SqrMagnitude() > keys.SqrMagnitude() ? stick : keys;
}

bool Input::RollPressed() const {
    return GetKeyDown(Key::Space) || GetButtonDown(GamepadButton::A);
}

}  // namespace Engine
