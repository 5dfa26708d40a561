#include "src/bot/BotHands.h"

#include <cmath>

namespace Rollshot::Bot {

using Engine::InputChange;
using Engine::PointerPhase;
using Engine::Vec2;

InputChange BotHands::Pointer(PointerPhase phase, int id, Vec2 at) {
    InputChange c;
    c.kind = InputChange::Kind::Pointer;
    c.phase = phase;
    c.pointerId = id;
    // Whole pixels, as a screen reports them.
    c.position = {std::round(at.x), std::round(at.y)};
    return c;
}

void BotHands::PressThumb(Vec2 where, std::vector<InputChange>& out) {
    if (_thumbDown) {
        LiftThumb(out);
    }
    _thumbDown = true;
    _centre = {std::round(where.x), std::round(where.y)};
    _thumbAt = _centre;
    out.push_back(Pointer(PointerPhase::Down, ThumbId, _centre));
}

void BotHands::PushThumb(Vec2 direction, float pixels, bool nudge, std::vector<InputChange>& out) {
    if (!_thumbDown) {
        return;
    }
    Vec2 to = _centre + direction * pixels;
    if (nudge) {
        _nudgeSide = !_nudgeSide;
        Vec2 side{-direction.y, direction.x};
        to += side * (_nudgeSide ? 1.5f : -1.5f);
    }
    to = {std::round(to.x), std::round(to.y)};
    if (to == _thumbAt) {
        return;
    }
    _thumbAt = to;
    out.push_back(Pointer(PointerPhase::Move, ThumbId, to));
}

void BotHands::LiftThumb(std::vector<InputChange>& out) {
    if (!_thumbDown) {
        return;
    }
    if (!(_thumbAt == _centre)) {
        _thumbAt = _centre;
        out.push_back(Pointer(PointerPhase::Move, ThumbId, _centre));
    }
    out.push_back(Pointer(PointerPhase::Up, ThumbId, _centre));
    _thumbDown = false;
}

void BotHands::Flick(Vec2 direction, float pixels, std::vector<InputChange>& out) {
    if (!_thumbDown) {
        return;
    }
    Vec2 to = _centre + direction * pixels;
    to = {std::round(to.x), std::round(to.y)};
    if (!(to == _thumbAt)) {
        out.push_back(Pointer(PointerPhase::Move, ThumbId, to));
    }
    out.push_back(Pointer(PointerPhase::Up, ThumbId, to));
    _thumbAt = to;
    _thumbDown = false;
}

void BotHands::PressTap(Vec2 where, std::vector<InputChange>& out) {
    _tapAt = Vec2{std::round(where.x), std::round(where.y)};
    out.push_back(Pointer(PointerPhase::Down, TapId, *_tapAt));
}

void BotHands::ReleaseTap(std::vector<InputChange>& out) {
    if (!_tapAt) {
        return;
    }
    out.push_back(Pointer(PointerPhase::Up, TapId, *_tapAt));
    _tapAt.reset();
}

}  // namespace Rollshot::Bot
