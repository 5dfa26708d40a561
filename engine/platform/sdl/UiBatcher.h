#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace Engine {
namespace UI {
class SpriteAtlas;
}

class FontLibrary;
class GlyphAtlas;

// What the user-interface shader draws on a quad. Images choose by sprite name: a sprite of the
// SpriteAtlas is drawn from the atlas; without one, these few names are drawn by the shader.
enum class UiShape : uint8_t {
    Solid = 0,    // "" or "white"
    Circle = 1,   // "circle": a disc filling the quad
    Ring = 2,     // "ring": a circle's outline, a fifth of its radius wide
    Rounded = 3,  // "rounded": corners of a quarter of its shorter side, at most a fortieth of
                  // the screen's shorter side
    Glyph = 4,    // a letter, from the glyph atlas
    Sprite = 5,   // a picture from the sprite atlas
};

// The shape for a sprite name; Solid, and `known` false, for a name there is no sprite for.
UiShape ShapeOfSprite(std::string_view sprite, bool& known);

// One corner of a user-interface quad as the shader takes it.
struct UiGpuVertex {
    float x, y;           // screen pixels, origin lower-left
    float u, v;           // across the sprite (0..1), or into the glyph atlas
    float r, g, b, a;     // the graphic's colour
    float width, height;  // the whole sprite's size in pixels, for drawing its shape
    float shape;          // a UiShape
};

// Turns the draw list into vertices and indices for a single draw call, in the list's order
// (back to front): four vertices and six indices per quad, meshes as they are, text runs laid
// out glyph by glyph with glyphs baked into the atlas. Buffers are kept from frame to frame.
class UiBatcher {
public:
    struct Stats {
        int quads = 0;   // of images and other meshes
        int glyphs = 0;  // quads of letters
    };

    // `sprites`: where images find their pictures (none: only the drawn shapes).
    void Build(const UI::UiDrawList& list, FontLibrary& fonts, GlyphAtlas& atlas,
               const UI::SpriteAtlas* sprites = nullptr);

    const std::vector<UiGpuVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    const Stats& LastStats() const { return _stats; }

private:
    void AddMesh(const UI::UiDrawList& list, const UI::UiDrawItem& item);
    // False when a glyph did not fit the atlas.
    bool AddText(const UI::UiDrawList& list, const UI::UiDrawItem& item, FontLibrary& fonts,
                 GlyphAtlas& atlas, bool skipMissing);
    void AddQuad(const UiGpuVertex (&corners)[4]);

    const UI::SpriteAtlas* _sprites = nullptr;
    std::vector<UiGpuVertex> _vertices;
    std::vector<uint32_t> _indices;
    Stats _stats;
    std::set<std::string, std::less<>> _unknownSprites;
    bool _atlasFullLogged = false;
};

}  // namespace Engine
