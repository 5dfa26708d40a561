#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace Rollshot::Bot {

// The bot's fingers on the screen, as the input changes a touch screen would deliver: one thumb
// on the stick (touch 0) and one finger for taps on buttons (touch 1). Positions in screen pixels,
// origin bottom-left, y up.
class BotHands {
public:
    static constexpr int ThumbId = 0;
    static constexpr int TapId = 1;

    bool ThumbDown() const { return _thumbDown; }
    bool Tapping() const { return _tapAt.has_value(); }

    // Puts the thumb down at `where` (the stick's centre lands there).
    void PressThumb(Engine::Vec2 where, std::vector<Engine::InputChange>& out);
    // Pushes the thumb `pixels` from where it landed, along `direction` (unit; zero: back to the
    // centre). `nudge`: move even if it is already there, a pixel aside, so the stick reports a
    // change (the hero waits for one after a roll).
    void PushThumb(Engine::Vec2 direction, float pixels, bool nudge,
                   std::vector<Engine::InputChange>& out);
    // Back to the centre and up: a release that is no flick.
    void LiftThumb(std::vector<Engine::InputChange>& out);
    // To `pixels` along `direction` and up in the same frame: the roll gesture.
    void Flick(Engine::Vec2 direction, float pixels, std::vector<Engine::InputChange>& out);
    // Forgets the thumb without lifting it (the stick it pressed is gone with its scene).
    void DropThumb() { _thumbDown = false; }

    // A tap is a press this frame and a release at the next (call ReleaseTap then).
    void PressTap(Engine::Vec2 where, std::vector<Engine::InputChange>& out);
    void ReleaseTap(std::vector<Engine::InputChange>& out);

private:
    static Engine::InputChange Pointer(Engine::PointerPhase phase, int id, Engine::Vec2 at);

    bool _thumbDown = false;
    Engine::Vec2 _centre;
    Engine::Vec2 _thumbAt;
    bool _nudgeSide = false;
    std::optional<Engine::Vec2> _tapAt;
};

}  // namespace Rollshot::Bot
