/*
 * Draws the scene and the user interface with OpenGL. The constructor builds three shader programs
 * and their vertex layouts; `Draw` then clears the target and runs meshes, trails, particles and
 * debug lines in that order, and `DrawUi` paints over the result. Meshes stay on the GPU between
 * frames, while the coloured passes refill the shared `_colorVertices` and `_colorIndices` and
 * flush them through `DrawColored`. `Draw` resets `_stats` and clears the picture, so within a
 * frame it comes before `DrawUi`. A GL context must be current throughout, from construction to
 * destruction.
 */
#include "engine/platform/sdl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/sdl/FontLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {
namespace {

// Has to match the array sizes and the loop bound of 4 written out in `LitFragment`.
constexpr int MaxLights = 4;
// Counted in calls of `Draw`, not in time: at 60 frames a second this is 10 seconds.
constexpr uint64_t EvictAfterFrames = 600;

// The shader texts carry no #version line because `Compile` puts one in front. The normal has its
// own matrix, since `uModel` would tilt it under uneven scaling, and the fragment stage normalizes
// it again after interpolation.
const char* const LitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Lighting is done in linear light and written back gamma-encoded; colours come in linear.
const char* const LitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform int uLightCount;
uniform vec4 uLightVector[4];  // xyz: the way the light travels (w 0) or its position (w 1)
uniform vec4 uLightColor[4];   // rgb: colour times intensity, a: range of a point light
out vec4 oColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    vec3 diffuse = uAmbient;
    vec3 specular = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        if (i >= uLightCount) {
            break;
        }
        vec3 l;
        float attenuation = 1.0;
        if (uLightVector[i].w < 0.5) {
            l = -normalize(uLightVector[i].xyz);
        } else {
            vec3 d = uLightVector[i].xyz - vWorldPosition;
            float distance = length(d);
            l = d / max(distance, 1e-4);
            float f = clamp(1.0 - distance / max(uLightColor[i].a, 1e-4), 0.0, 1.0);
            attenuation = f * f;
        }
        float ndl = max(dot(n, l), 0.0);
        diffuse += uLightColor[i].rgb * (ndl * attenuation);
        if (ndl > 0.0) {
            vec3 h = normalize(l + v);
            specular += uLightColor[i].rgb * (pow(max(dot(n, h), 0.0), 48.0) * 0.2 * attenuation);
        }
    }
    vec3 color = uBaseColor.rgb * diffuse + specular + uEmission;
    oColor = vec4(pow(clamp(color, 0.0, 1.0), vec3(1.0 / 2.2)), uBaseColor.a);
}
)";

// Positions arrive in world space, so there is no model matrix. This program has neither lighting
// nor a gamma step: vertex colours reach the target as given.
const char* const ColoredVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Shape 0: flat; 1: a soft round spot (particles); 2: soft along the edges (ribbons).
const char* const ColoredFragment = R"(
in vec4 vColor;
in vec2 vUv;
uniform int uShape;
out vec4 oColor;
void main() {
    float a = 1.0;
    if (uShape == 1) {
        float d = length(vUv * 2.0 - 1.0);
        a = 1.0 - smoothstep(0.4, 1.0, d);
    } else if (uShape == 2) {
        float e = abs(vUv.y * 2.0 - 1.0);
        a = 1.0 - e * e;
    }
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// The user interface: screen pixels (origin lower-left) to clip space; colours as authored.
const char* const UiVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSize;
layout(location = 4) in float aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vSize;
flat out int vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSize = aSize;
    vShape = int(aShape + 0.5);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes (UiShape): 0 solid, 1 disc, 2 ring, 3 rounded rectangle, 4 a glyph from the atlas, 5 a
// picture from the sprite atlas.
// Edges are smoothed over one pixel.
const char* const UiFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vSize;
flat in int vShape;
uniform sampler2D uAtlas;
uniform sampler2D uSprites;
uniform vec2 uScreen;
out vec4 oColor;
void main() {
    // Distance from the centre in radii, and how much of it one pixel spans.
    float d = length(vUv * 2.0 - 1.0);
    float pixel = max(length(vec2(dFdx(d), dFdy(d))), 1e-6);
    float a = 1.0;
    if (vShape == 1 || vShape == 2) {
        a = clamp((1.0 - d) / pixel + 0.5, 0.0, 1.0);
        if (vShape == 2) {
            a *= clamp((d - 0.8) / pixel + 0.5, 0.0, 1.0);
        }
    } else if (vShape == 3) {
        vec2 halfSize = vSize * 0.5;
        vec2 q = (vUv - 0.5) * vSize;  // pixels from the centre
        float r = min(min(halfSize.x, halfSize.y) * 0.5, min(uScreen.x, uScreen.y) * 0.025);
        vec2 e = abs(q) - (halfSize - r);
        float outside = length(max(e, 0.0)) + min(max(e.x, e.y), 0.0) - r;
        a = clamp(0.5 - outside, 0.0, 1.0);
    } else if (vShape == 4) {
        a = texture(uAtlas, vUv).r;
    } else if (vShape == 5) {
        oColor = texture(uSprites, vUv) * vColor;
        return;
    }
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Undoes the gamma encoding that `LitFragment` applies at its end with the power 1 / 2.2. An
// authored 0.5 becomes about 0.22 here and, at full white light, comes out as 0.5 again. Zero and
// below give 0, because `std::pow` of a negative base with this exponent is NaN. Values above 1
// are not capped.
float ToLinear(float c) {
    return c <= 0.0f ? 0.0f : std::pow(c, 2.2f);
}
// `scale` is applied after the conversion, so doubling a light's intensity doubles its linear
// light. Alpha is dropped; callers that need it pass it on themselves.
Vec3 Linear(Color c, float scale = 1.0f) {
    return {ToLinear(c.r) * scale, ToLinear(c.g) * scale, ToLinear(c.b) * scale};
}

// The inverse transpose keeps normals perpendicular to their surface under uneven scaling: a model
// stretched by 2 along x scales the x of a normal by 0.5. The result is written column by column,
// as `glUniformMatrix3fv` expects without transposing, so `out[3]` is row 0 of column 1.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    Matrix4x4 n = model.Inverse().Transposed();
    for (int col = 0; col < 3; ++col) {
        for (int row = 0; row < 3; ++row) {
            out[col * 3 + row] = n.At(row, col);
        }
    }
}

// The filter that lights, meshes, trails and particles all pass before they are used. The
// destroyed check comes first, so a destroyed component is not asked whether it is active.
bool Drawable(const Component& c) {
    return !c.IsDestroyed() && c.IsActiveAndEnabled();
}

// Additive adds the source times its alpha to what is there; any other mode mixes the two by
// alpha. A source of 0.8 with alpha 0.5 over 0.4 gives 0.8 additively and 0.6 mixed. Blending
// stays enabled, so the caller has to switch it off.
void SetBlend(RenderMode mode) {
    glEnable(GL_BLEND);
    if (mode == RenderMode::Additive) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
}

}  // namespace

// Builds a program from two shader bodies and throws `std::runtime_error` with the driver's log
// when a stage does not compile or the program does not link. The header is passed as a separate
// first string because the #version line must precede all other shader code. The same bodies
// therefore serve desktop GL and GLES, where the default precisions are needed as well.
GLuint GlRenderer::Compile(const char* vertex, const char* fragment) const {
    const char* header = _gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                               : "#version 330 core\n";
    auto stage = [&](GLenum type, const char* body) {
        GLuint shader = glCreateShader(type);
        const char* sources[] = {header, body};
        glShaderSource(shader, 2, sources, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetShaderInfoLog(shader, sizeof log, nullptr, log);
            glDeleteShader(shader);
            throw std::runtime_error(std::string("shader does not compile: ") + log);
        }
        return shader;
    };
    GLuint vs = stage(GL_VERTEX_SHADER, vertex);
    GLuint fs = stage(GL_FRAGMENT_SHADER, fragment);
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("shaders do not link: ") + log);
    }
    return program;
}

// Throws when one of the programs cannot be built. Uniform locations are looked up once and kept.
// A uniform the driver has removed gives -1, which the glUniform calls silently ignore.
GlRenderer::GlRenderer(bool gles) : _gles(gles) {
    _lit.id = Compile(LitVertex, LitFragment);
    auto lit = [&](const char* name) { return glGetUniformLocation(_lit.id, name); };
    _lit.model = lit("uModel");
    _lit.viewProjection = lit("uViewProjection");
    _lit.normalMatrix = lit("uNormalMatrix");
    _lit.baseColor = lit("uBaseColor");
    _lit.emission = lit("uEmission");
    _lit.ambient = lit("uAmbient");
    _lit.cameraPosition = lit("uCameraPosition");
    _lit.lightCount = lit("uLightCount");
    _lit.lightVector = lit("uLightVector");
    _lit.lightColor = lit("uLightColor");

    _colored.id = Compile(ColoredVertex, ColoredFragment);
    _colored.viewProjection = glGetUniformLocation(_colored.id, "uViewProjection");
    _colored.shape = glGetUniformLocation(_colored.id, "uShape");

    _uiProgram.id = Compile(UiVertexShader, UiFragmentShader);
    _uiProgram.screen = glGetUniformLocation(_uiProgram.id, "uScreen");
    _uiProgram.atlas = glGetUniformLocation(_uiProgram.id, "uAtlas");
    _uiProgram.sprites = glGetUniformLocation(_uiProgram.id, "uSprites");
    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVertices);
    glGenBuffers(1, &_uiIndices);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertices);
    // A vertex array remembers its index buffer and the buffer behind each attribute, but not the
    // current GL_ARRAY_BUFFER binding. That is why drawing code binds the vertex array, then binds
    // the vertex buffer again before filling it, and leaves the index buffer alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _uiIndices);
    {
        auto stride = static_cast<GLsizei>(sizeof(UiGpuVertex));
        // The index is the layout location in `UiVertexShader`, and `size` counts floats, so both
        // have to change along with the shader and `UiGpuVertex`.
        auto attribute = [&](GLuint index, GLint size, size_t offset) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
        };
        attribute(0, 2, offsetof(UiGpuVertex, x));
        attribute(1, 2, offsetof(UiGpuVertex, u));
        attribute(2, 4, offsetof(UiGpuVertex, r));
        attribute(3, 2, offsetof(UiGpuVertex, width));
        // The shape number travels as a float; the shader adds 0.5 before cutting it to an int, so
        // a value slightly below 3 still reads as 3.
        attribute(4, 1, offsetof(UiGpuVertex, shape));
    }
    // Unbound before other index buffers are touched, since binding one now would replace the one
    // recorded in this vertex array.
    glBindVertexArray(0);

    // One vertex array serves particles, trails and debug lines. Its locations 0, 1 and 2 match
    // `ColoredVertex`.
    glGenVertexArrays(1, &_streamVao);
    glGenBuffers(1, &_streamVertices);
    glGenBuffers(1, &_streamIndices);
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _streamIndices);
    auto stride = static_cast<GLsizei>(sizeof(ColorVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ColorVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ColorVertex, r)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ColorVertex, u)));
    glBindVertexArray(0);
}

// Frees the GL objects this renderer made, including meshes that `EvictUnused` has not reached
// yet.
GlRenderer::~GlRenderer() {
    for (auto& [id, mesh] : _meshes) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }
    glDeleteVertexArrays(1, &_streamVao);
    glDeleteBuffers(1, &_streamVertices);
    glDeleteBuffers(1, &_streamIndices);
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteBuffers(1, &_uiVertices);
    glDeleteBuffers(1, &_uiIndices);
    if (_spriteTexture) {
        glDeleteTextures(1, &_spriteTexture);
    }
    if (_atlasTexture) {
        glDeleteTextures(1, &_atlasTexture);
    }
    glDeleteProgram(_lit.id);
    glDeleteProgram(_colored.id);
    glDeleteProgram(_uiProgram.id);
}

// Returns the GPU copy of a mesh, made on first use and refilled only when the mesh's version has
// changed. The lookup inserts an entry for an unknown id, so a mesh evicted earlier is simply
// built again.
GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
    GpuMesh& gpu = _meshes[mesh.Id()];
    // Marked before the early return, so drawing an unchanged mesh also keeps it from being
    // evicted.
    gpu.lastUsed = _frame;
    if (gpu.vao && gpu.version == mesh.Version()) {
        return gpu;
    }
    // The layout is described once per mesh. Later uploads replace the contents of the same
    // buffers, so the vertex array stays valid.
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertices);
        glGenBuffers(1, &gpu.indices);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
        auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    } else {
        // Brings the mesh's index buffer back with it; only the vertex buffer needs binding by
        // hand.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    }
    const auto& vertices = mesh.Vertices();
    const auto& indices = mesh.Indices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    glBindVertexArray(0);
    // Zero for a mesh without indices, which `drawOne` then skips.
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.version = mesh.Version();
    return gpu;
}

// Frees meshes that have not been drawn for more than `EvictAfterFrames` frames, looking only on
// every 120th frame. A mesh last used in frame 100 has an age of 500 at frame 600 and stays; at
// frame 720 its age is 620 and it goes.
void GlRenderer::EvictUnused() {
    if (_frame % 120 != 0) {
        return;
    }
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (_frame - it->second.lastUsed > EvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vertices);
            glDeleteBuffers(1, &it->second.indices);
            // `erase` returns the next entry, so the iterator only advances by hand when nothing
            // was removed.
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
}

// Without a camera the target is just cleared to black. The order of the passes matters: opaque
// meshes fill the depth buffer first, and trails and particles are then tested against it without
// writing to it.
void GlRenderer::Draw(RenderWorld& world, const Camera* camera, DebugDraw* debug, int width,
                      int height) {
    // Advanced before anything is uploaded, because `Upload` stamps meshes with this number.
    ++_frame;
    _stats = {};
    glViewport(0, 0, width, height);
    // glClear obeys the depth mask and the scissor test, so a mask left off would keep the old
    // depth values and a scissor would clear only part of the target.
    glDepthMask(GL_TRUE);
    glDisable(GL_SCISSOR_TEST);
    // Written as authored, without `Linear`, since no shader encodes it again afterwards.
    Color clear = camera ? camera->backgroundColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        Matrix4x4 viewProjection = camera->ViewProjectionMatrix();
        DrawMeshes(world, *camera, viewProjection);
        DrawTrails(world, *camera, viewProjection);
        DrawParticles(world, *camera, viewProjection);
        if (debug && debug->Enabled()) {
            debug->BeginFrame();
            DrawDebug(*debug, viewProjection);
        }
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    glUseProgram(0);
    // Runs after the passes, so a mesh drawn in this frame has an age of 0 and is kept.
    EvictUnused();
}

// Collects the lights, draws opaque meshes as they come, and sets blended ones aside in `_sorted`
// to draw them afterwards. The settings made once here hold for both groups; model, normal matrix
// and material are set per mesh in `drawOne`.
void GlRenderer::DrawMeshes(RenderWorld& world, const Camera& camera,
                            const Matrix4x4& viewProjection) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our triangles run clockwise seen from the front (see Mesh).
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glUseProgram(_lit.id);
    glUniformMatrix4fv(_lit.viewProjection, 1, GL_FALSE, viewProjection.Data());
    Vec3 eye = camera.GetTransform().Position();
    glUniform3f(_lit.cameraPosition, eye.x, eye.y, eye.z);
    Vec3 ambient = Linear(world.AmbientLight());
    glUniform3f(_lit.ambient, ambient.x, ambient.y, ambient.z);

    // Zero-filled, because all four slots are uploaded even when fewer are in use; `uLightCount`
    // stops the shader before the empty ones.
    float vectors[MaxLights * 4] = {};
    float colors[MaxLights * 4] = {};
    int count = 0;
    for (const Light* light : world.Lights()) {
        // The first four drawable lights in the world's order are used and later ones skipped.
        // Lights that are not drawable take up no slot.
        if (count == MaxLights || !Drawable(*light)) {
            continue;
        }
        Vec3 v = light->type == LightType::Directional ? light->Direction()
                                                       : light->GetTransform().Position();
        Vec3 c = Linear(light->color, light->intensity);
        float* lv = vectors + count * 4;
        float* lc = colors + count * 4;
        lv[0] = v.x, lv[1] = v.y, lv[2] = v.z;
        // The shader tells the two kinds apart by this value: 0 means the vector is the direction
        // the light travels, 1 means it is a position. Every type but directional is sent as a
        // position.
        lv[3] = light->type == LightType::Directional ? 0.0f : 1.0f;
        // The range sets the fade of a positioned light: the shader squares 1 - distance / range.
        // At distance 5 with range 10 a half is left, so the light counts a quarter; from 10 on it
        // counts nothing.
        lc[0] = c.x, lc[1] = c.y, lc[2] = c.z, lc[3] = light->range;
        ++count;
    }
    glUniform1i(_lit.lightCount, count);
    glUniform4fv(_lit.lightVector, MaxLights, vectors);
    glUniform4fv(_lit.lightColor, MaxLights, colors);

    auto drawOne = [&](const MeshRenderer& r) {
        GpuMesh& gpu = Upload(r.GetMesh());
        // Left before the counters, so an empty mesh does not show up in the statistics.
        if (gpu.indexCount == 0) {
            return;
        }
        Matrix4x4 model = r.LocalToWorldMatrix();
        float normal[9];
        NormalMatrix(model, normal);
        glUniformMatrix4fv(_lit.model, 1, GL_FALSE, model.Data());
        glUniformMatrix3fv(_lit.normalMatrix, 1, GL_FALSE, normal);
        const Material& m = r.GetMaterial();
        Vec3 base = Linear(m.color);
        // Alpha is a coverage value, not light, and is passed on without the gamma conversion.
        glUniform4f(_lit.baseColor, base.x, base.y, base.z, m.color.a);
        Vec3 emission = Linear(m.emissionColor);
        glUniform3f(_lit.emission, emission.x, emission.y, emission.z);
        glBindVertexArray(gpu.vao);
        // With an index buffer bound, the last argument is an offset into it, so null means from
        // its start.
        glDrawElements(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
        ++_stats.meshes;
    };

    // A member rather than a local, so its memory is reused from frame to frame.
    _sorted.clear();
    for (const MeshRenderer* r : world.MeshRenderers()) {
        if (!Drawable(*r)) {
            continue;
        }
        if (r->GetMaterial().IsBlended()) {
            // The squared distance sorts the same way and saves the square root. It is taken to
            // the centre of the bounds, so one large mesh gets a single place in the order.
            float distance = (r->WorldBounds().center - eye).SqrMagnitude();
            _sorted.emplace_back(distance, r);
        } else {
            drawOne(*r);
        }
    }
    // Blended surfaces from the farthest to the nearest, without writing depth.
    std::sort(_sorted.begin(), _sorted.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    glDepthMask(GL_FALSE);
    for (const auto& [distance, item] : _sorted) {
        const auto& r = *static_cast<const MeshRenderer*>(item);
        // Set for each mesh, because additive and mixed surfaces can alternate in the sorted
        // order.
        SetBlend(r.GetMaterial().renderMode);
        drawOne(r);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// Uploads what the caller left in `_colorVertices` and draws it. Lines take the vertices in pairs
// and ignore `_colorIndices`; other modes need the indices filled too. `shape` picks the branch of
// `ColoredFragment`. The depth mask and blending are put back at the end, while the culling and
// depth test settings stay as set here.
void GlRenderer::DrawColored(GLenum mode, int shape, bool additive, bool depthTest,
                             const Matrix4x4& viewProjection) {
    if (_colorVertices.empty()) {
        return;
    }
    glUseProgram(_colored.id);
    glUniformMatrix4fv(_colored.viewProjection, 1, GL_FALSE, viewProjection.Data());
    glUniform1i(_colored.shape, shape);
    // Ribbons can show either side to the camera, so neither side may be culled.
    glDisable(GL_CULL_FACE);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    // Translucent pieces must not write depth, or a near one drawn first would cut out those
    // behind it.
    glDepthMask(GL_FALSE);
    SetBlend(additive ? RenderMode::Additive : RenderMode::Transparent);
    glBindVertexArray(_streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, _streamVertices);
    // New storage on each call, so the driver need not wait for an earlier draw that still reads
    // the previous contents.
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(_colorVertices.size() * sizeof(ColorVertex)),
                 _colorVertices.data(), GL_STREAM_DRAW);
    if (mode == GL_LINES) {
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(_colorVertices.size()));
        ++_stats.drawCalls;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(_colorIndices.size() * sizeof(uint32_t)),
                     _colorIndices.data(), GL_STREAM_DRAW);
        glDrawElements(mode, static_cast<GLsizei>(_colorIndices.size()), GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Turns each particle into a square facing the camera, built from the camera's right and up axes.
// Blending can only change between draw calls, so there are two passes: mixed particles first,
// additive ones after, each gathered over all systems into one draw.
void GlRenderer::DrawParticles(RenderWorld& world, const Camera& camera,
                               const Matrix4x4& viewProjection) {
    const Transform& view = camera.GetTransform();
    Vec3 right = view.Right(), up = view.Up();
    for (bool additive : {false, true}) {
        _colorVertices.clear();
        _colorIndices.clear();
        for (const ParticleSystem* ps : world.ParticleSystems()) {
            if (!Drawable(*ps) || (ps->renderMode == RenderMode::Additive) != additive) {
                continue;
            }
            for (const Particle& p : ps->Particles()) {
                Vec3 center = ps->WorldPosition(p);
                float half = ps->Size(p) * 0.5f;
                Color c = ps->ParticleColor(p);
                float angle = p.rotation * Mathf::Deg2Rad;
                // Half the square's edges, turned by the particle's rotation. At 0 degrees `r`
                // points right and `u` up; at 90 degrees `r` points up and `u` left.
                Vec3 r = (right * std::cos(angle) + up * std::sin(angle)) * half;
                Vec3 u = (up * std::cos(angle) - right * std::sin(angle)) * half;
                // Indices count from the start of the shared vertex array, so each square offsets
                // its own. The second square starts at 4 and uses 4, 5, 6 and 4, 6, 7.
                auto base = static_cast<uint32_t>(_colorVertices.size());
                auto corner = [&](Vec3 p3, float uu, float vv) {
                    _colorVertices.push_back({p3.x, p3.y, p3.z, c.r, c.g, c.b, c.a, uu, vv});
                };
                // The corner coordinates from 0 to 1 are what shape 1 turns into a round spot:
                // distance 0 in the middle and 1 at the middle of an edge, where it has faded out.
                corner(center - r - u, 0, 0);
                corner(center + r - u, 1, 0);
                corner(center + r + u, 1, 1);
                corner(center - r + u, 0, 1);
                _colorIndices.insert(_colorIndices.end(),
                                     {base, base + 1, base + 2, base, base + 2, base + 3});
                ++_stats.particles;
            }
        }
        DrawColored(GL_TRIANGLES, 1, additive, true, viewProjection);
    }
}

// Builds a ribbon for each trail with two vertices per point, spread sideways so that its flat
// side faces the camera. As with particles, mixed trails go first and additive ones in a second
// draw.
void GlRenderer::DrawTrails(RenderWorld& world, const Camera& camera,
                            const Matrix4x4& viewProjection) {
    Vec3 eye = camera.GetTransform().Position();
    for (bool additive : {false, true}) {
        _colorVertices.clear();
        _colorIndices.clear();
        for (const TrailRenderer* trail : world.Trails()) {
            if (!Drawable(*trail) || (trail->renderMode == RenderMode::Additive) != additive) {
                continue;
            }
            auto points = trail->Points();
            // Has to come before `points.back()`, which must not be called on an empty list.
            if (points.empty()) {
                continue;
            }
            // The ribbon ends at the object itself, which may be between two points.
            Vec3 head = trail->GetTransform().Position();
            // The limit is a squared length, so the head is left out when it lies within 0.0001
            // units of the last point. That avoids a final segment with almost no direction.
            bool withHead =
                trail->emitting && (head - points.back().position).SqrMagnitude() > 1e-8f;
            size_t n = points.size() + (withHead ? 1 : 0);
            // One point has no direction to build a ribbon from, and the division by `n - 1` below
            // would be by zero.
            if (n < 2) {
                continue;
            }
            // The index just past the stored points stands for the head, which has age 0 and so
            // takes the width and colour of a fresh point.
            auto at = [&](size_t i) { return i < points.size() ? points[i].position : head; };
            auto age = [&](size_t i) {
                return i < points.size() ? trail->NormalizedAge(points[i]) : 0.0f;
            };
            auto base = static_cast<uint32_t>(_colorVertices.size());
            for (size_t i = 0; i < n; ++i) {
                Vec3 p = at(i);
                // The direction runs from the previous point to the next, which smooths the
                // corners. At the ends the index is clamped: with 3 points, point 0 uses 1 - 0,
                // point 1 uses 2 - 0 and point 2 uses 2 - 1.
                Vec3 tangent = at(std::min(i + 1, n - 1)) - at(i > 0 ? i - 1 : 0);
                // Perpendicular to both the path and the line of sight, which is what turns the
                // ribbon towards the camera at this point.
                Vec3 side = Vec3::Cross(tangent, eye - p).Normalized();
                float a = age(i);
                Vec3 offset = side * (trail->WidthAt(a) * 0.5f);
                Color c = trail->ColorAt(a);
                Vec3 p0 = p - offset, p1 = p + offset;
                float v = static_cast<float>(i) / static_cast<float>(n - 1);
                // The position along the ribbon goes into the first texture coordinate and the
                // side, 0 or 1, into the second. Shape 2 fades by the second one, so the edges are
                // soft and the ends are not.
                _colorVertices.push_back({p0.x, p0.y, p0.z, c.r, c.g, c.b, c.a, v, 0});
                _colorVertices.push_back({p1.x, p1.y, p1.z, c.r, c.g, c.b, c.a, v, 1});
                if (i + 1 < n) {
                    // Each segment joins its own pair of vertices with the next pair. For the
                    // second point of the first trail `k` is 2, giving the triangles 2, 3, 5 and
                    // 2, 5, 4.
                    auto k = base + static_cast<uint32_t>(i * 2);
                    _colorIndices.insert(_colorIndices.end(), {k, k + 1, k + 3, k, k + 3, k + 2});
                }
            }
            _stats.trailPoints += static_cast<int>(n);
        }
        DrawColored(GL_TRIANGLES, 2, additive, true, viewProjection);
    }
}

// Draws the lines without a depth test, so they show through the scene. The texture coordinates
// are 0 because the flat shape does not read them, and the indices are not cleared because lines
// do not use them.
void GlRenderer::DrawDebug(DebugDraw& debug, const Matrix4x4& viewProjection) {
    _debugLines.clear();
    debug.BuildLines(_debugLines);
    _colorVertices.clear();
    for (const DebugLine& l : _debugLines) {
        _colorVertices.push_back(
            {l.a.x, l.a.y, l.a.z, l.color.r, l.color.g, l.color.b, l.color.a, 0, 0});
        _colorVertices.push_back(
            {l.b.x, l.b.y, l.b.z, l.color.r, l.color.g, l.color.b, l.color.a, 0, 0});
    }
    _stats.debugLines = static_cast<int>(_debugLines.size());
    DrawColored(GL_LINES, 0, false, false, viewProjection);
}

// Brings the glyph texture up to date with `_atlas`: the whole picture the first time, afterwards
// only the rows that changed.
void GlRenderer::UploadAtlas() {
    const std::vector<uint8_t>& pixels = _atlas.Pixels();
    if (pixels.empty()) {
        return;  // no letters yet
    }
    // Each pixel is one byte, so a row can have any length. With GL's default alignment of 4, a
    // width that is not a multiple of 4 would shift every following row.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!_atlasTexture) {
        glGenTextures(1, &_atlasTexture);
        glBindTexture(GL_TEXTURE_2D, _atlasTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Fixes the size of the texture. The partial update below writes into this storage and
        // relies on the atlas keeping its width and height.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _atlas.Width(), _atlas.Height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, pixels.data());
    } else if (int begin = 0, end = 0; _atlas.DirtyRows(begin, end)) {
        glBindTexture(GL_TEXTURE_2D, _atlasTexture);
        // `end` is exclusive. With rows 40 to 56 of an atlas 512 wide, 16 rows are sent, starting
        // at byte 40 * 512 = 20480.
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, 0, begin, _atlas.Width(), end - begin, GL_RED, GL_UNSIGNED_BYTE,
            pixels.data() + static_cast<size_t>(begin) * static_cast<size_t>(_atlas.Width()));
    }
    // Back to GL's default, which suits the four-byte pixels in `UploadSprites`.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    _atlas.MarkClean();
}

// Sends the whole sprite picture again whenever its version differs from the last one uploaded.
// The storage is redefined each time, so the atlas may change size between versions.
void GlRenderer::UploadSprites(const UI::SpriteAtlas& sprites) {
    if (sprites.Pixels().empty() || sprites.Version() == _spriteVersion) {
        return;
    }
    if (!_spriteTexture) {
        glGenTextures(1, &_spriteTexture);
        glBindTexture(GL_TEXTURE_2D, _spriteTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glBindTexture(GL_TEXTURE_2D, _spriteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprites.Width(), sprites.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, sprites.Pixels().data());
    _spriteVersion = sprites.Version();
}

// Paints the list over whatever the target holds, in a single draw call: the shape number in each
// vertex lets one program handle solids, discs, glyphs and sprites together.
void GlRenderer::DrawUi(const UI::UiDrawList& list, FontLibrary& fonts, int width, int height) {
    const UI::SpriteAtlas* sprites = nullptr;
    if (Runtime* runtime = Runtime::CurrentOrNull()) {
        sprites = runtime->FindService<UI::SpriteAtlas>();
    }
    // Must come before `UploadAtlas`, as it is handed the glyph atlas and can add letters that
    // this frame already needs.
    _ui.Build(list, fonts, _atlas, sprites);
    _stats.uiQuads = _ui.LastStats().quads;
    _stats.uiGlyphs = _ui.LastStats().glyphs;
    const std::vector<UiGpuVertex>& vertices = _ui.Vertices();
    const std::vector<uint32_t>& indices = _ui.Indices();
    // The shader divides by the screen size, so an empty window must not get that far. Leaving
    // here also skips `UploadAtlas`, so changed rows wait for a later call.
    if (indices.empty() || width <= 0 || height <= 0) {
        return;
    }
    UploadAtlas();
    if (sprites) {
        UploadSprites(*sprites);
    }
    glViewport(0, 0, width, height);
    // Without a depth test the order of the indices decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that an opaque target stays opaque: alpha 0.5 over 1 gives 0.5
    // + 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_uiProgram.id);
    glUniform2f(_uiProgram.screen, static_cast<float>(width), static_cast<float>(height));
    // Samplers are given the number of a texture unit, not a texture: glyphs are on unit 0 and
    // sprites on unit 1, as bound below.
    glUniform1i(_uiProgram.atlas, 0);
    glUniform1i(_uiProgram.sprites, 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _spriteTexture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _atlasTexture);
    glBindVertexArray(_uiVao);
    // Bound again because the vertex array does not bring this binding back; the index buffer
    // below does come with it.
    glBindBuffer(GL_ARRAY_BUFFER, _uiVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiGpuVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++_stats.drawCalls;
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Unit 0 is left active, and that is where the uploads of the next call bind their textures.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace Engine
