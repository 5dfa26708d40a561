/*
 * Turns a UI draw list into one array of vertices and one of indices, made of quads in the order
 * of the list, so later items lie over earlier ones. Build sends mesh items to AddMesh and text
 * items to AddText, which fetches baked glyphs from the atlas, and both append through AddQuad.
 * The geometry and the counts are rebuilt on each Build, while the records of warnings already
 * logged are kept between calls.
 */
#include "engine/platform/sdl/UiBatcher.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/sdl/FontLibrary.h"
#include "engine/platform/sdl/GlyphAtlas.h"
#include "engine/platform/sdl/TextLayout.h"
#include "engine/ui/SpriteAtlas.h"

namespace Engine {

// An unknown name gives Solid just as "white" does, so only `known` tells the two apart.
UiShape ShapeOfSprite(std::string_view sprite, bool& known) {
    known = true;
    if (sprite.empty() || sprite == "white") {
        return UiShape::Solid;
    }
    if (sprite == "circle") {
        return UiShape::Circle;
    }
    if (sprite == "ring") {
        return UiShape::Ring;
    }
    if (sprite == "rounded") {
        return UiShape::Rounded;
    }
    known = false;
    return UiShape::Solid;
}

// `sprites` may be null, in which case mesh items are drawn with the built-in shapes alone.
void UiBatcher::Build(const UI::UiDrawList& list, FontLibrary& fonts, GlyphAtlas& atlas,
                      const UI::SpriteAtlas* sprites) {
    _sprites = sprites;
    // When the atlas fills up, it is cleared and the frame starts over, so that it holds only
    // what is on screen now; what still does not fit is left out.
    for (int attempt = 0; attempt < 2; ++attempt) {
        bool last = attempt == 1;
        // Emptied on each attempt, since quads from a broken-off pass carry texture coordinates of
        // atlas places that the clearing gives up.
        _vertices.clear();
        _indices.clear();
        _stats = {};
        bool full = false;
        for (const UI::UiDrawItem& item : list.Items()) {
            if (item.kind == UI::UiDrawKind::Mesh) {
                AddMesh(list, item);
            } else if (!AddText(list, item, fonts, atlas, last)) {
                full = true;
                if (!last) {
                    // The first pass stops at the first text that does not fit, as its output is
                    // thrown away. The last pass goes on, so that meshes and the remaining text
                    // are still drawn.
                    break;
                }
            }
        }
        if (!full) {
            return;
        }
        if (last) {
            if (!_atlasFullLogged) {
                _atlasFullLogged = true;
                Log::Warning(
                    "the glyph atlas ({}x{}) cannot hold all the text on screen: some "
                    "letters are not drawn",
                    atlas.Width(), atlas.Height());
            }
            return;
        }
        atlas.Clear();
    }
}

// Corners come in ring order: lower-left, upper-left, upper-right, lower-right. The base is read
// before the insertion; with 4 vertices present the indices are 4, 5, 6 and 6, 7, 4, two triangles
// with the same winding.
void UiBatcher::AddQuad(const UiGpuVertex (&corners)[4]) {
    auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), std::begin(corners), std::end(corners));
    _indices.insert(_indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

// A picture in the sprite atlas wins over a built-in shape of the same name. Vertices are taken in
// fours, and a remainder of fewer than four is ignored.
void UiBatcher::AddMesh(const UI::UiDrawList& list, const UI::UiDrawItem& item) {
    std::string_view sprite = list.Sprite(item);
    const UI::Sprite* picture = _sprites ? _sprites->Find(sprite) : nullptr;
    if (picture) {
        // Sprite uv (0..1 across it, v up) into the atlas (v down).
        Vec2 span = picture->uvMax - picture->uvMin;
        auto vertices = list.VerticesOf(item);
        auto shape = static_cast<float>(UiShape::Sprite);
        for (size_t q = 0; q + 4 <= vertices.size(); q += 4) {
            UiGpuVertex corners[4];
            for (int i = 0; i < 4; ++i) {
                const UI::UiVertex& s = vertices[q + static_cast<size_t>(i)];
                // v is flipped here: with uvMin.y 0.25 and uvMax.y 0.5, a sprite v of 0 (bottom)
                // maps to 0.5 and a v of 1 (top) to 0.25.
                corners[i] = {s.position.x,
                              s.position.y,
                              picture->uvMin.x + s.uv.x * span.x,
                              picture->uvMax.y - s.uv.y * span.y,
                              s.color.r,
                              s.color.g,
                              s.color.b,
                              s.color.a,
                              picture->size.x,
                              picture->size.y,
                              shape};
            }
            AddQuad(corners);
            ++_stats.quads;
        }
        return;
    }
    bool known = true;
    UiShape shape = ShapeOfSprite(sprite, known);
    // Each unknown name is remembered so that it is logged once, not on every frame.
    if (!known && _unknownSprites.find(sprite) == _unknownSprites.end()) {
        _unknownSprites.emplace(sprite);
        Log::Warning("no sprite \"{}\": drawn as a plain rectangle", sprite);
    }
    auto vertices = list.VerticesOf(item);
    for (size_t q = 0; q + 4 <= vertices.size(); q += 4) {
        const UI::UiVertex* v = vertices.data() + q;
        // The quad's sides (lower-left to lower-right, lower-left to upper-left) over the share
        // of the sprite they show give the whole sprite's size, so that a filled part of a
        // rounded bar keeps the bar's corners.
        float width = (v[3].position - v[0].position).Magnitude();
        float height = (v[1].position - v[0].position).Magnitude();
        float spanU = std::fabs(v[3].uv.x - v[0].uv.x);
        float spanV = std::fabs(v[1].uv.y - v[0].uv.y);
        // A bar filled to a quarter, 50 wide with u from 0 to 0.25, gives 50 / 0.25 = 200, the
        // full width. A quad with almost no uv span keeps its own size, which avoids dividing by
        // zero.
        float spriteWidth = spanU > 1e-6f ? width / spanU : width;
        float spriteHeight = spanV > 1e-6f ? height / spanV : height;
        UiGpuVertex corners[4];
        for (int i = 0; i < 4; ++i) {
            const UI::UiVertex& s = v[i];
            corners[i] = {s.position.x,
                          s.position.y,
                          s.uv.x,
                          s.uv.y,
                          s.color.r,
                          s.color.g,
                          s.color.b,
                          s.color.a,
                          spriteWidth,
                          spriteHeight,
                          static_cast<float>(shape)};
        }
        AddQuad(corners);
        ++_stats.quads;
    }
}

// Returns false only when a glyph found no room in the atlas, which is what makes Build clear it
// and retry. With `skipMissing` the letters that fit are still added.
bool UiBatcher::AddText(const UI::UiDrawList& list, const UI::UiDrawItem& item, FontLibrary& fonts,
                        GlyphAtlas& atlas, bool skipMissing) {
    const Font* font = fonts.Find(list.Font(item));
    float size = item.fontSize;
    // Reported as success, because clearing the atlas would not help a missing font or an unusable
    // size. Sizes under 0.5 would round to a pixel size of 0.
    if (!font || !(size >= 0.5f) || !std::isfinite(size)) {
        return true;
    }
    // The run's own frame: origin at its lower-left corner, axes along its sides.
    Vec2 origin = item.corners[0];
    Vec2 right = item.corners[3] - origin;
    Vec2 up = item.corners[1] - origin;
    Vec2 box{right.Magnitude(), up.Magnitude()};
    // A box without width or height has no direction to normalise, so the screen axes stand in.
    Vec2 ux = box.x > 1e-6f ? right / box.x : Vec2{1, 0};
    Vec2 uy = box.y > 1e-6f ? up / box.y : Vec2{0, 1};
    // Glyphs are baked at whole pixel sizes and drawn one texel to one pixel, on whole pixels
    // when the run is upright; bigger text than the atlas bakes is scaled up.
    int pixelSize = static_cast<int>(std::lround(size));
    float magnify = 1.0f;
    if (pixelSize > GlyphAtlas::MaxPixelSize) {
        pixelSize = GlyphAtlas::MaxPixelSize;
        magnify = size / static_cast<float>(pixelSize);
    }
    // The exact comparison holds because magnify is either left at 1 or computed from a size above
    // the limit. Turned text is not snapped, as rounding would make its letters jitter off their
    // line.
    bool snap = magnify == 1.0f && std::fabs(ux.x - 1) < 1e-4f && std::fabs(ux.y) < 1e-4f &&
                std::fabs(uy.y - 1) < 1e-4f && std::fabs(uy.x) < 1e-4f;
    float texelU = 1.0f / static_cast<float>(atlas.Width());
    float texelV = 1.0f / static_cast<float>(atlas.Height());
    Color c = item.color;
    bool fits = true;
    TextLayout layout(*font, size, item.lineSpacing);
    layout.Arrange(list.Text(item), box, item.alignment, [&](int glyph, float x, float baseline) {
        // After a miss in the first pass the remaining letters are not looked up, since Build
        // discards the result anyway.
        if (!fits && !skipMissing) {
            return;
        }
        const GlyphAtlas::Glyph* baked = atlas.Find(*font, glyph, pixelSize);
        if (!baked) {
            fits = false;
            return;
        }
        const GlyphAtlas::Region& r = baked->region;
        // Glyphs without pixels, such as a space, need no quad; the layout has already moved the
        // pen past them.
        if (r.width <= 0 || r.height <= 0) {
            return;
        }
        float left = x + static_cast<float>(baked->offsetX) * magnify;
        // offsetY counts downwards from the baseline: with a baseline of 20 and an offset of -12
        // the top is at 32.
        float top = baseline - static_cast<float>(baked->offsetY) * magnify;
        float w = static_cast<float>(r.width) * magnify;
        float h = static_cast<float>(r.height) * magnify;
        Vec2 lowerLeft, upperLeft, upperRight, lowerRight;
        if (snap) {
            // Only one corner is rounded and the whole-number size added to it, so a letter keeps
            // its exact width: 12.7 becomes 13, and 8 texels end at 21.
            Vec2 topLeft{std::round(origin.x + left), std::round(origin.y + top)};
            lowerLeft = {topLeft.x, topLeft.y - h};
            upperLeft = topLeft;
            upperRight = {topLeft.x + w, topLeft.y};
            lowerRight = {topLeft.x + w, topLeft.y - h};
        } else {
            // Maps a point of the run's frame to the screen along its two unit axes, so the
            // letters follow a rotated run.
            auto at = [&](float lx, float ly) { return origin + ux * lx + uy * ly; };
            lowerLeft = at(left, top - h);
            upperLeft = at(left, top);
            upperRight = at(left + w, top);
            lowerRight = at(left + w, top - h);
        }
        float u0 = static_cast<float>(r.x) * texelU;
        float u1 = static_cast<float>(r.x + r.width) * texelU;
        float vTop = static_cast<float>(r.y) * texelV;  // the atlas's rows run top down
        float vBottom = static_cast<float>(r.y + r.height) * texelV;
        auto shape = static_cast<float>(UiShape::Glyph);
        if (item.clipped) {
            // Letters of a run inside a mask: cut at its edges like any upright quad.
            UI::UiVertex q[4] = {{lowerLeft, {u0, vBottom}, c},
                                 {upperLeft, {u0, vTop}, c},
                                 {upperRight, {u1, vTop}, c},
                                 {lowerRight, {u1, vBottom}, c}};
            // uv here runs with v down the atlas; ClipQuad follows whatever the corners carry.
            if (!UI::ClipQuad(q, item.clip)) {
                return;
            }
            // The cut moves positions and texture coordinates together, so both are read back.
            // Corners 0, 1 and 3 are enough for the coordinates, as opposite sides share u or v. w
            // and h still give the size of the whole letter.
            lowerLeft = q[0].position;
            upperLeft = q[1].position;
            upperRight = q[2].position;
            lowerRight = q[3].position;
            u0 = q[0].uv.x;
            u1 = q[3].uv.x;
            vBottom = q[0].uv.y;
            vTop = q[1].uv.y;
        }
        UiGpuVertex corners[4] = {
            {lowerLeft.x, lowerLeft.y, u0, vBottom, c.r, c.g, c.b, c.a, w, h, shape},
            {upperLeft.x, upperLeft.y, u0, vTop, c.r, c.g, c.b, c.a, w, h, shape},
            {upperRight.x, upperRight.y, u1, vTop, c.r, c.g, c.b, c.a, w, h, shape},
            {lowerRight.x, lowerRight.y, u1, vBottom, c.r, c.g, c.b, c.a, w, h, shape}};
        AddQuad(corners);
        // Counts quads actually added, so blank glyphs, missing ones and letters clipped away are
        // not included.
        ++_stats.glyphs;
    });
    return fits;
}

}  // namespace Engine
