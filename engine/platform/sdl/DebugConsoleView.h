#pragma once

#include <epoxy/gl.h>

#include <cstdint>

union SDL_Event;
struct ImDrawData;

namespace Engine {

class SdlPlatform;

// Draws the debug console (DebugConsole) over the game with Dear ImGui: the registered options
// objects by category, sliders for values with a range, fields for the others, buttons for
// actions, and the frame-time overlay when it is switched on. Opened and closed with the
// back-quote key or F2 on a desktop and with a three-finger tap on a touch screen. While open
// it takes presses on its windows before the game does, so the game's stick ignores them.
class DebugConsoleView {
public:
    // Installs itself as the platform's event hook and overlay; the platform must outlive it.
    explicit DebugConsoleView(SdlPlatform& platform);
    ~DebugConsoleView();
    DebugConsoleView(const DebugConsoleView&) = delete;
    DebugConsoleView& operator=(const DebugConsoleView&) = delete;

private:
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool Contains(float px, float py) const {
            return w > 0 && px >= x && py >= y && px < x + w && py < y + h;
        }
    };

    bool OnEvent(const SDL_Event& e);
    bool Covers(float x, float y) const;
    void Draw();
    void DrawOptions();
    void DrawFrameStats();
    void RenderDrawData(const ImDrawData& data);
    void CreateDeviceObjects();

    SdlPlatform& _platform;
    int _fingersDown = 0;
    bool _tapToggled = false;
    // Where the console's windows were last drawn, in window points.
    Rect _consoleRect, _statsRect;
    GLuint _program = 0, _vao = 0, _vertices = 0, _indices = 0, _fontTexture = 0;
    GLint _screenLocation = -1, _textureLocation = -1;
    std::uint64_t _lastAllocations = 0;
    std::uint64_t _lastCounter = 0;
};

}  // namespace Engine
