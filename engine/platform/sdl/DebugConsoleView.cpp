/*
 * Connects Dear ImGui to the SDL platform through two callbacks: OnEvent() sees input before the
 * game and returns true to keep an event from it, and Draw() builds and renders the windows as an
 * overlay. Each drawn window records its rectangle, and OnEvent() tests later presses against
 * those rectangles. The options and their values live in the DebugConsole singleton, so widgets
 * work on a temporary copy and write back only on a change. The constructor must have built the
 * font atlas and GL objects before the first Draw(), which is why it installs the callbacks last.
 */
#include "engine/platform/sdl/DebugConsoleView.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui/backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/debug/DebugConsole.h"
#include "engine/platform/sdl/GlRenderer.h"
#include "engine/platform/sdl/SdlPlatform.h"

namespace Engine {

namespace {

// Turns positions in points, with the origin at the top left and y down, into clip space with y
// up. On an 800 by 600 screen the point (400, 150) becomes x = 400 / 800 * 2 - 1 = 0 and y = 1 -
// 150 / 600 * 2 = 0.5.
const char* const kVertex = R"(
uniform vec2 screen;
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = uv;
    vColor = color;
    gl_Position = vec4(position.x / screen.x * 2.0 - 1.0, 1.0 - position.y / screen.y * 2.0, 0.0, 1.0);
}
)";

// The vertex colour tints the atlas texel. ImGui points solid shapes at a white texel, so text and
// plain fills share this one shader.
const char* const kFragment = R"(
uniform sampler2D atlas;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(atlas, vUv);
}
)";

// Console text must stay readable on a phone held at arm's length.
float UiScale(int drawableHeight) {
    // Grows with the drawable height but never shrinks below 1: 1800 pixels give 2, while 720
    // would give 0.8 and is raised to 1.
    return std::max(1.0f, drawableHeight / 900.0f);
}

// The wheel counts as a press, so scrolling over a console window is kept from the game as a click
// is.
bool IsPress(const SDL_Event& e) {
    return e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN || e.type == SDL_MOUSEWHEEL;
}

}  // namespace

// The order matters here: style sizes are set before ScaleAllSizes() so that they are scaled too
// (a rounding of 8 becomes 16 at scale 2), and the font is added before CreateDeviceObjects()
// turns the atlas into a texture.
DebugConsoleView::DebugConsoleView(SdlPlatform& platform) : _platform(platform) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written beside the game
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 8;
    style.FrameRounding = 6;
    style.GrabRounding = 6;
    float scale = UiScale(platform.DrawableHeight());
    style.ScaleAllSizes(scale);
    ImFontConfig font;
    font.SizePixels = 15.0f * scale;
    io.Fonts->AddFontDefault(&font);
    ImGui_ImplSDL2_InitForOpenGL(platform.Window(), platform.GlContext());
    CreateDeviceObjects();
    platform.SetEventHook([this](const SDL_Event& e) { return OnEvent(e); });
    platform.SetOverlay([this] { Draw(); });
}

// The callbacks go first, so the platform cannot call into an object that is being torn down. The
// GL deletions need the platform's context, and the SDL backend must shut down while the ImGui
// context still exists.
DebugConsoleView::~DebugConsoleView() {
    _platform.SetEventHook(nullptr);
    _platform.SetOverlay(nullptr);
    glDeleteTextures(1, &_fontTexture);
    glDeleteBuffers(1, &_vertices);
    glDeleteBuffers(1, &_indices);
    glDeleteVertexArrays(1, &_vao);
    glDeleteProgram(_program);
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool DebugConsoleView::Covers(float x, float y) const {
    return _consoleRect.Contains(x, y) || _statsRect.Contains(x, y);
}

bool DebugConsoleView::OnEvent(const SDL_Event& e) {
    DebugConsole& console = DebugConsole::Instance();
    // Key repeats are ignored, otherwise holding the key would flip the console open and shut.
    // Scancodes name the physical key, so the keyboard layout does not matter.
    if (e.type == SDL_KEYDOWN && !e.key.repeat &&
        (e.key.keysym.scancode == SDL_SCANCODE_GRAVE || e.key.keysym.scancode == SDL_SCANCODE_F2)) {
        console.Toggle();
        return true;
    }
    // Fingers are counted before the visibility check below, because the tap must also work while
    // nothing is shown.
    if (e.type == SDL_FINGERDOWN) {
        ++_fingersDown;
        // The flag holds until all fingers are up. If a fourth finger lands, or one of three lifts
        // and lands again, the count can reach 3 a second time without toggling again.
        if (_fingersDown == 3 && !_tapToggled) {
            console.Toggle();
            _tapToggled = true;  // once per tap, however many more fingers land
            return true;
        }
    } else if (e.type == SDL_FINGERUP) {
        // Clamped at zero, so a release whose press was not counted cannot push the count negative
        // and spoil the next tap.
        _fingersDown = std::max(0, _fingersDown - 1);
        if (_fingersDown == 0) {
            _tapToggled = false;
        }
    }
    // With nothing on screen every remaining event goes to the game, and ImGui does not see it.
    if (!console.IsOpen() && !console.ShowsFrameStats()) {
        return false;
    }
    ImGui_ImplSDL2_ProcessEvent(&e);
    const ImGuiIO& io = ImGui::GetIO();
    if (IsPress(e) || e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION) {
        float x = 0, y = 0;
        if (e.type == SDL_FINGERDOWN || e.type == SDL_FINGERMOTION) {
            // SDL reports touches as fractions of the window, while the rectangles are in points:
            // 0.5 on a display 400 points wide is x = 200.
            x = e.tfinger.x * io.DisplaySize.x;
            y = e.tfinger.y * io.DisplaySize.y;
        } else if (e.type == SDL_MOUSEWHEEL) {
            // The wheel is placed at the mouse position ImGui last knew.
            x = io.MousePos.x;
            y = io.MousePos.y;
        } else {
            x = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x);
            y = static_cast<float>(e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y);
        }
        // Motion is kept only over a window. A press is also kept when ImGui wants the mouse,
        // which covers things outside both rectangles, such as an open popup or a drag in
        // progress.
        return Covers(x, y) || (IsPress(e) && io.WantCaptureMouse);
    }
    if (e.type == SDL_KEYDOWN || e.type == SDL_TEXTINPUT) {
        // Typing is taken only while an ImGui widget wants the keyboard. Key releases are not
        // taken, so the game still sees them.
        return console.IsOpen() && io.WantCaptureKeyboard;
    }
    return false;
}

// Statistics are gathered even while everything is hidden. This keeps the counter's baseline one
// frame old, so the overlay's first figure does not include all the allocations made while it was
// off.
void DebugConsoleView::Draw() {
    DebugConsole& console = DebugConsole::Instance();
    if (auto counter = DebugConsole::GetAllocationCounter()) {
        std::uint64_t now = counter();
        // The counter is a running total and zero stands for no earlier reading. Readings of 5000
        // and then 5120 give 0 for the first frame and 120 for the second.
        _lastAllocations = _lastCounter ? now - _lastCounter : 0;
        _lastCounter = now;
    }
    if (Runtime* runtime = Runtime::CurrentOrNull()) {
        DebugFrameStats stats;
        stats.frameMilliseconds = runtime->TimeData().unscaledDeltaTime * 1000.0;
        // Without a counter the field stays unset, and DrawFrameStats() leaves out its line
        // instead of showing a zero.
        if (DebugConsole::GetAllocationCounter()) {
            stats.allocations = _lastAllocations;
        }
        stats.liveComponents = runtime->LiveComponentCount();
        console.SetFrameStats(stats);
    }
    if (!console.IsOpen() && !console.ShowsFrameStats()) {
        // An empty rectangle contains no point. A stale one would go on swallowing presses where a
        // window used to be once the other window is shown.
        _consoleRect = {};
        _statsRect = {};
        return;
    }
    // The backend supplies display size and input for the frame, so it runs before
    // ImGui::NewFrame(). Widgets may be issued only between NewFrame() and Render(), and the draw
    // data exists only after Render().
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (console.IsOpen()) {
        DrawOptions();
    } else {
        _consoleRect = {};
    }
    if (console.ShowsFrameStats()) {
        DrawFrameStats();
    } else {
        _statsRect = {};
    }
    ImGui::Render();
    RenderDrawData(*ImGui::GetDrawData());
}

// Builds the options window from scratch each frame. Any change goes through console.Write() or
// console.Run() in the same frame, so nothing is cached here between frames.
void DebugConsoleView::DrawOptions() {
    DebugConsole& console = DebugConsole::Instance();
    const ImGuiIO& io = ImGui::GetIO();
    // The upper part of the screen, see-through, so the room stays in view under it.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.04f, io.DisplaySize.y * 0.09f),
                            ImGuiCond_FirstUseEver);
    // Position and size apply only on first use, so the player can move and resize the window.
    // With no ini file the layout lasts for this run only.
    ImGui::SetNextWindowSize(ImVec2(io.DisplaySize.x * 0.92f, io.DisplaySize.y * 0.58f),
                             ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.78f);
    bool open = true;
    if (ImGui::Begin("Debug console", &open)) {
        bool stats = console.ShowsFrameStats();
        if (ImGui::Checkbox("Frame time", &stats)) {
            console.SetShowFrameStats(stats);
        }
        for (const auto& container : console.Containers()) {
            for (const std::string& category : container->Categories()) {
                // ImGui identifies widgets by label; the category in the ID keeps equal option
                // names in different categories apart.
                ImGui::PushID(category.c_str());
                if (ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
                    for (const DebugOption& option : container->Options()) {
                        // Each category makes its own pass over the container's options, so they
                        // appear grouped but keep their order within a group.
                        if (option.category != category) {
                            continue;
                        }
                        const char* label = option.name.c_str();
                        switch (option.kind) {
                            case DebugOption::Kind::Int: {
                                int v = static_cast<int>(console.Read(option));
                                // A slider needs both ends of the range. An option with only a
                                // minimum or only a maximum gets a plain input field.
                                bool changed =
                                    option.min && option.max
                                        ? ImGui::SliderInt(label, &v, static_cast<int>(*option.min),
                                                           static_cast<int>(*option.max))
                                        : ImGui::InputInt(label, &v);
                                if (changed) {
                                    console.Write(option, v);
                                }
                                break;
                            }
                            case DebugOption::Kind::Float: {
                                float v = static_cast<float>(console.Read(option));
                                bool changed = option.min && option.max
                                                   ? ImGui::SliderFloat(
                                                         label, &v, static_cast<float>(*option.min),
                                                         static_cast<float>(*option.max))
                                                   : ImGui::InputFloat(label, &v);
                                if (changed) {
                                    console.Write(option, v);
                                }
                                break;
                            }
                            case DebugOption::Kind::Bool: {
                                // Booleans travel as numbers: anything but 0.0 reads as ticked,
                                // and 1.0 or 0.0 is written back.
                                bool v = console.Read(option) != 0.0;
                                if (ImGui::Checkbox(label, &v)) {
                                    console.Write(option, v ? 1.0 : 0.0);
                                }
                                break;
                            }
                            case DebugOption::Kind::Action:
                                if (ImGui::Button(label)) {
                                    console.Run(option);
                                }
                                break;
                        }
                    }
                }
                // Outside the header's block, because the ID was pushed whether or not the header
                // is expanded.
                ImGui::PopID();
            }
        }
    }
    // Must be read before End(), while this window is still the current one.
    ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    _consoleRect = {pos.x, pos.y, size.x, size.y};
    ImGui::End();
    // Begin() clears the flag when the close button is clicked; the console is closed only after
    // End() has balanced Begin().
    if (!open) {
        console.SetOpen(false);
    }
}

void DebugConsoleView::DrawFrameStats() {
    const DebugFrameStats& stats = DebugConsole::Instance().FrameStats();
    // Pinned to the corner every frame. Having no title bar, focus or navigation, the overlay does
    // not take the keyboard when it appears.
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                             ImGuiWindowFlags_NoMove;
    if (ImGui::Begin("Frame", nullptr, flags)) {
        ImGui::Text("%.2f ms", stats.frameMilliseconds);
        if (stats.allocations) {
            ImGui::Text("%llu allocs/frame", static_cast<unsigned long long>(*stats.allocations));
        }
        ImGui::Text("%zu live components", stats.liveComponents);
    }
    ImVec2 pos = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    _statsRect = {pos.x, pos.y, size.x, size.y};
    ImGui::End();
}

// Creates the shader, buffers and font texture once; RenderDrawData() only refills the buffers.
void DebugConsoleView::CreateDeviceObjects() {
    _program = _platform.Renderer().Compile(kVertex, kFragment);
    _screenLocation = glGetUniformLocation(_program, "screen");
    _textureLocation = glGetUniformLocation(_program, "atlas");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertices);
    glGenBuffers(1, &_indices);
    // The vertex array remembers the attribute layout and the index buffer. Each attribute also
    // captures the array buffer bound at the time, so the buffers are bound before the pointers
    // are set.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, uv)));
    // Colours are four bytes, normalised by GL_TRUE: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert),
                          reinterpret_cast<void*>(offsetof(ImDrawVert, col)));
    glBindVertexArray(0);

    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    // This call builds the atlas, so fonts added later would not be in the texture.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    glGenTextures(1, &_fontTexture);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The texture name is stored as ImGui's texture id and comes back through cmd.GetTexID() when
    // drawing.
    ImGui::GetIO().Fonts->SetTexID(
        reinterpret_cast<ImTextureID>(static_cast<intptr_t>(_fontTexture)));
}

// Draws ImGui's lists in order, later ones on top. Vertices stay in points and the shader maps
// them; only the viewport and the clip rectangles are converted to pixels.
void DebugConsoleView::RenderDrawData(const ImDrawData& data) {
    float scaleX = data.FramebufferScale.x, scaleY = data.FramebufferScale.y;
    int fbWidth = static_cast<int>(data.DisplaySize.x * scaleX);
    int fbHeight = static_cast<int>(data.DisplaySize.y * scaleY);
    // A minimised window can have no area, and then there is nothing to draw into.
    if (fbWidth <= 0 || fbHeight <= 0) {
        return;
    }
    glViewport(0, 0, fbWidth, fbHeight);
    glEnable(GL_BLEND);
    // Colour uses ordinary alpha blending, while alpha adds up as coverage: 0.5 drawn over an
    // opaque 1.0 gives 0.5 + 1.0 * 0.5 = 1.0, so the target stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(_program);
    glUniform2f(_screenLocation, data.DisplaySize.x, data.DisplaySize.y);
    glUniform1i(_textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Each list replaces the whole buffer contents, so its indices count from its own first
        // vertex.
        glBufferData(GL_ARRAY_BUFFER, list.VtxBuffer.Size * sizeof(ImDrawVert), list.VtxBuffer.Data,
                     GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, list.IdxBuffer.Size * sizeof(ImDrawIdx),
                     list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            if (cmd.UserCallback) {
                continue;
            }
            ImVec4 clip = cmd.ClipRect;
            int x = static_cast<int>((clip.x - data.DisplayPos.x) * scaleX);
            int y = static_cast<int>((clip.y - data.DisplayPos.y) * scaleY);
            int w = static_cast<int>((clip.z - clip.x) * scaleX);
            int h = static_cast<int>((clip.w - clip.y) * scaleY);
            // Skips commands clipped to nothing; glScissor also rejects negative sizes.
            if (w <= 0 || h <= 0) {
                continue;
            }
            // GL measures the scissor box from the bottom left, ImGui from the top left. With a
            // height of 1000, y = 100 and h = 200, the box starts at 700.
            glScissor(x, fbHeight - y - h, w, h);
            glBindTexture(GL_TEXTURE_2D,
                          static_cast<GLuint>(reinterpret_cast<intptr_t>(cmd.GetTexID())));
            // The index type follows how ImGui was built, and IdxOffset counts indices, so it is
            // multiplied into bytes.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount),
                           sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(cmd.IdxOffset * sizeof(ImDrawIdx)));
        }
    }
    // Left on, the last clip rectangle would also cut off whatever is drawn next.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
}

}  // namespace Engine
