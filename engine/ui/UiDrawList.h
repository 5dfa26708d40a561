#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextAnchor.h"

namespace Engine::UI {

class Canvas;
class Graphic;

struct UiVertex {
    Vec2 position;  // a graphic's own space while it is built, screen pixels in the list
    Vec2 uv;        // 0..1 across the sprite
    Color color;
};

enum class UiDrawKind : uint8_t { Mesh, Text };

// One thing to draw. A mesh is quads of four vertices each (lower-left, upper-left, upper-right,
// lower-right; triangles 0-1-2 and 2-3-0) with one sprite (none: a plain colour). A text run is a
// string to lay out in a rectangle with a font, size, colour and alignment.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Mesh;
    const Graphic* source = nullptr;  // valid until the end of the frame
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // Text runs: the rectangle (screen pixels, same corner order), the size in screen pixels.
    std::array<Vec2, 4> corners{};
    Color color;
    float fontSize = 0;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Set inside a RectMask2D: what shows of the item lies within `clip` (screen pixels). Meshes
    // come clipped already; a renderer clips the letters of text runs.
    bool clipped = false;
    Rect clip;

private:
    friend class UiDrawList;
    uint32_t _stringOffset = 0, _stringLength = 0;  // sprite of a mesh, text of a run
    uint32_t _fontOffset = 0, _fontLength = 0;
};

// What the user interface shows this frame, in screen pixels (origin lower-left, y up), back to
// front: every visible graphic of every enabled root canvas. A renderer calls Collect() and
// draws the items in order; nothing here draws. Once warm, collecting allocates nothing.
class UiDrawList {
public:
    // The running engine's list.
    static UiDrawList& Instance();

    void Clear();
    // Clears and gathers the running engine's canvases.
    void Collect();

    std::span<const UiDrawItem> Items() const { return _items; }
    std::span<const UiVertex> Vertices() const { return _vertices; }
    std::span<const UiVertex> VerticesOf(const UiDrawItem& item) const {
        return std::span<const UiVertex>(_vertices).subspan(item.firstVertex, item.vertexCount);
    }
    std::string_view Sprite(const UiDrawItem& item) const;
    std::string_view Text(const UiDrawItem& item) const;
    std::string_view Font(const UiDrawItem& item) const;

    // ---- for graphics
    void AddMesh(const Graphic& source, std::string_view sprite,
                 std::span<const UiVertex> screenVertices);
    void AddText(const Graphic& source, std::string_view text, std::string_view font,
                 const std::array<Vec2, 4>& corners, float fontSize, float lineSpacing,
                 TextAnchor alignment, Color color);
    // Clipping of what is added next (set by Collect for graphics inside a RectMask2D).
    void SetClip(const Rect* clip) {
        _clipping = clip != nullptr;
        if (clip) {
            _clip = *clip;
        }
    }
    // A reusable buffer for building a graphic's mesh.
    std::vector<UiVertex>& Scratch() { return _scratch; }

private:
    uint32_t Store(std::string_view s);

    std::vector<UiDrawItem> _items;
    std::vector<UiVertex> _vertices;
    std::vector<UiVertex> _scratch;
    std::string _strings;
    std::vector<Canvas*> _canvases;
    bool _clipping = false;
    Rect _clip;
};

// Cuts an upright quad (lower-left, upper-left, upper-right, lower-right) down to `clip`, with
// its uv and colour following; a turned quad is kept whole when it touches `clip`. False when
// nothing of it is left.
bool ClipQuad(UiVertex (&quad)[4], const Rect& clip);

}  // namespace Engine::UI
