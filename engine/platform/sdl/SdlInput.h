#pragma once

#include <cstdint>
#include <unordered_map>

union SDL_Event;

namespace Engine {

class Input;

// Turns SDL's touch, mouse, keyboard and gamepad events into Input changes: window points to
// drawable pixels with the origin at the bottom-left, SDL's finger ids to small touch ids (the
// lowest free one), mouse buttons to pointers -1, -2 and -3, scancodes to keys.
class SdlInput {
public:
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Feeds the event to `input`; false when it is not an input event.
    bool Translate(const SDL_Event& e, Input& input);
    // The gamepad whose events count (SDL's joystick instance id; -1: none).
    void SetGamepad(int32_t instanceId);
    // Touches that are down now.
    int FingerCount() const { return static_cast<int>(_fingers.size()); }
    // Forgets the fingers (Input::ReleaseAll lets go of their pointers).
    void Reset();

private:
    float PixelX(float windowX) const;
    float PixelY(float windowY) const;

    int _windowWidth = 1, _windowHeight = 1;
    int _drawableWidth = 1, _drawableHeight = 1;
    int32_t _gamepad = -1;
    float _stickX = 0, _stickY = 0;
    std::unordered_map<int64_t, int> _fingers;
};

}  // namespace Engine
