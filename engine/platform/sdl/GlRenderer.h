#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/sdl/GlyphAtlas.h"
#include "engine/platform/sdl/UiBatcher.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Matrix4x4.h"

namespace Engine {

class Camera;
class FontLibrary;
class Mesh;
class RenderWorld;
namespace UI {
class SpriteAtlas;
class UiDrawList;
}  // namespace UI

// Draws the render world with OpenGL ES 3.0 (or desktop OpenGL 3.3 core, which runs the same
// shaders with another version line): lit meshes (directional and point lights, ambient,
// emission), camera-facing particles, trail ribbons and the debug lines, then the user interface
// over them. Meshes are uploaded on first use and again when they change; buffers for the rest
// are reused from frame to frame.
class GlRenderer {
public:
    struct Stats {
        int meshes = 0;
        int particles = 0;
        int trailPoints = 0;
        int debugLines = 0;
        int uiQuads = 0;
        int uiGlyphs = 0;
        // Every draw call of the frame, the user interface's included.
        int drawCalls = 0;
    };

    // Compiles the shaders; throws std::runtime_error with the driver's log when it cannot.
    explicit GlRenderer(bool gles);
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws into the bound framebuffer of `width` x `height` pixels. Without a camera the frame
    // is cleared to black. With `debug` on, its shapes are drawn over everything.
    void Draw(RenderWorld& world, const Camera* camera, DebugDraw* debug, int width, int height);
    // Draws the user interface over the frame (after Draw): the list's items back to front in
    // screen pixels, blended, in one draw call; letters from `fonts`.
    void DrawUi(const UI::UiDrawList& list, FontLibrary& fonts, int width, int height);
    const Stats& LastStats() const { return _stats; }

    // A shader program for this context's GLSL dialect (the version line is added); throws
    // std::runtime_error with the driver's log when it does not compile or link.
    GLuint Compile(const char* vertex, const char* fragment) const;

private:
    struct ColorVertex {
        float x, y, z;
        float r, g, b, a;
        float u, v;
    };
    struct GpuMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct LitProgram {
        GLuint id = 0;
        GLint model, viewProjection, normalMatrix, baseColor, emission, ambient, cameraPosition,
            lightCount, lightVector, lightColor;
    };
    struct ColoredProgram {
        GLuint id = 0;
        GLint viewProjection, shape;
    };
    struct UiProgram {
        GLuint id = 0;
        GLint screen, atlas, sprites;
    };

    GpuMesh& Upload(const Mesh& mesh);
    void EvictUnused();
    void DrawMeshes(RenderWorld& world, const Camera& camera, const Matrix4x4& viewProjection);
    void DrawParticles(RenderWorld& world, const Camera& camera, const Matrix4x4& viewProjection);
    void DrawTrails(RenderWorld& world, const Camera& camera, const Matrix4x4& viewProjection);
    void DrawDebug(DebugDraw& debug, const Matrix4x4& viewProjection);
    // Streams `_colorVertices` (and `_colorIndices`, unless drawing lines) and draws them.
    void DrawColored(GLenum mode, int shape, bool additive, bool depthTest,
                     const Matrix4x4& viewProjection);
    // Sends the glyph atlas's new rows to its texture (made on first use).
    void UploadAtlas();
    // Sends the sprite atlas to its texture when it changed.
    void UploadSprites(const UI::SpriteAtlas& sprites);

    bool _gles;
    LitProgram _lit;
    ColoredProgram _colored;
    std::unordered_map<uint64_t, GpuMesh> _meshes;
    GLuint _streamVao = 0, _streamVertices = 0, _streamIndices = 0;
    std::vector<ColorVertex> _colorVertices;
    std::vector<uint32_t> _colorIndices;
    std::vector<DebugLine> _debugLines;
    std::vector<std::pair<float, const void*>> _sorted;
    UiProgram _uiProgram;
    GLuint _uiVao = 0, _uiVertices = 0, _uiIndices = 0;
    GLuint _atlasTexture = 0;
    GLuint _spriteTexture = 0;
    uint64_t _spriteVersion = 0;
    GlyphAtlas _atlas;
    UiBatcher _ui;
    uint64_t _frame = 0;
    Stats _stats;
};

}  // namespace Engine
