/*
 * Records the events of one joystick as short strings, so that a test can compare a whole sequence
 * at once. Four subscriptions append to one shared list in the order the stick tells its events.
 * Take hands that list over and leaves it empty, so a check sees just what came since the last
 * Take.
 */
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "src/input/IJoystick.h"

namespace Testing {

// Writes a stick's events as text: "started(100,100)", "changed(0.5,0)", "before(0.5,0)" (with
// the normalized adjusted position at that moment), "released".
class JoystickLog {
public:
    explicit JoystickLog(Rollshot::Input::IJoystick& stick) : _stick(stick) {
        // The callbacks hold this, so the log has to stay at the address where it was built.
        _subs.push_back(stick.OnInputStarted().Subscribe(
            [this](Engine::Vec2 p) { lines.push_back("started" + Format(p)); }));
        _subs.push_back(stick.OnInputChanged().Subscribe(
            [this](Engine::Vec2 p) { lines.push_back("changed" + Format(p)); }));
        _subs.push_back(stick.OnInputBeforeRelease().Subscribe(
            [this] { lines.push_back("before" + Format(_stick.NormalizedAdjustedPosition())); }));
        _subs.push_back(stick.OnInputReleased().Subscribe([this] { lines.push_back("released"); }));
    }

    static std::string Format(Engine::Vec2 p) {
        // Makes tiny values a plain 0: -0.0001 would otherwise print with its sign and digits and
        // break the text comparison.
        auto round = [](float v) { return std::abs(v) < 5e-4f ? 0.0f : v; };
        return fmt::format("({:.3g},{:.3g})", round(p.x), round(p.y));
    }

    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

    std::vector<std::string> lines;

private:
    Rollshot::Input::IJoystick& _stick;
    std::vector<Engine::Subscription> _subs;
};

using Lines = std::vector<std::string>;

}  // namespace Testing
