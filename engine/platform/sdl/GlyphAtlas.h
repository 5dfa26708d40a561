#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Engine {

class Font;

// One single-channel image that glyph bitmaps are baked into as text needs them, and the glyphs
// baked so far. Bitmaps go on shelves (rows as tall as their first glyph), left to right and top
// to bottom, with an empty pixel around each so that filtering never picks up a neighbour. When
// it is full nothing more fits until Clear(); the renderer then starts the frame's text over.
// The pixels are made on the first bake.
class GlyphAtlas {
public:
    struct Region {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // A glyph baked at a pixel size: where its bitmap is, and where that sits relative to the
    // glyph's origin on the baseline (pixels, y down, as fonts give it).
    struct Glyph {
        Region region;
        int offsetX = 0, offsetY = 0;
    };

    // Sizes of glyphs are whole pixels up to this; larger text scales these up.
    static constexpr int MaxPixelSize = 128;

    explicit GlyphAtlas(int width = 2048, int height = 2048);

    int Width() const { return _width; }
    int Height() const { return _height; }

    // Room for a bitmap of `width` x `height`, or none when the atlas is full.
    std::optional<Region> Allocate(int width, int height);
    // The glyph of `font` at `pixelSize` (1..MaxPixelSize), baked on first use; null when it does
    // not fit any more.
    const Glyph* Find(const Font& font, int glyph, int pixelSize);
    // Forgets every glyph and clears the pixels.
    void Clear();
    int GlyphCount() const { return static_cast<int>(_glyphs.size()); }

    // Top row first, Width() bytes per row; empty until something was baked.
    const std::vector<uint8_t>& Pixels() const { return _pixels; }
    // The rows changed since MarkClean(), as [begin, end); false when none.
    bool DirtyRows(int& begin, int& end) const;
    void MarkClean();

private:
    struct Shelf {
        int y, height, x;
    };
    struct Key {
        const Font* font;
        int glyph;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.font);
            h ^= (static_cast<size_t>(k.glyph) << 8 | static_cast<size_t>(k.size)) +
                 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            return h;
        }
    };

    int _width, _height;
    std::vector<uint8_t> _pixels;
    std::vector<Shelf> _shelves;
    int _nextShelfY = 1;
    std::unordered_map<Key, Glyph, KeyHash> _glyphs;
    int _dirtyBegin = 0, _dirtyEnd = 0;
};

}  // namespace Engine
