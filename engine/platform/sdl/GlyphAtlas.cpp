#include "engine/platform/sdl/GlyphAtlas.h"

#include <algorithm>

#include "engine/platform/sdl/Font.h"

namespace Engine {

GlyphAtlas::GlyphAtlas(int width, int height)
    : _width(std::max(width, 1)), _height(std::max(height, 1)) {}

std::optional<GlyphAtlas::Region> GlyphAtlas::Allocate(int width, int height) {
    if (width < 0 || height < 0) {
        return std::nullopt;
    }
    // One pixel of gap right and below; the first row and column stay empty for the rest.
    int w = width + 1, h = height + 1;
    if (w + 1 > _width || h + 1 > _height) {
        return std::nullopt;
    }
    // The first shelf it fits on without wasting more than a third of the shelf's height.
    for (Shelf& shelf : _shelves) {
        if (h <= shelf.height && h * 3 >= shelf.height * 2 && shelf.x + w <= _width) {
            Region region{shelf.x, shelf.y, width, height};
            shelf.x += w;
            return region;
        }
    }
    if (_nextShelfY + h > _height) {
        return std::nullopt;
    }
    _shelves.push_back({_nextShelfY, h, 1 + w});
    _nextShelfY += h;
    return Region{1, _shelves.back().y, width, height};
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(const Font& font, int glyph, int pixelSize) {
    Key key{&font, glyph, std::clamp(pixelSize, 1, MaxPixelSize)};
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        return &it->second;
    }
    float scale = font.Scale(static_cast<float>(key.size));
    Font::Box box = font.GlyphBox(glyph, scale);
    if (box.Width() <= 0 || box.Height() <= 0) {  // a space: nothing to draw
        return &_glyphs.emplace(key, Glyph{}).first->second;
    }
    std::optional<Region> region = Allocate(box.Width(), box.Height());
    if (!region) {
        return nullptr;
    }
    if (_pixels.empty()) {
        _pixels.assign(static_cast<size_t>(_width) * static_cast<size_t>(_height), 0);
    }
    font.Rasterize(glyph, scale, _pixels.data() + region->y * _width + region->x, region->width,
                   region->height, _width);
    if (_dirtyBegin == _dirtyEnd) {
        _dirtyBegin = region->y;
        _dirtyEnd = region->y + region->height;
    } else {
        _dirtyBegin = std::min(_dirtyBegin, region->y);
        _dirtyEnd = std::max(_dirtyEnd, region->y + region->height);
    }
    return &_glyphs.emplace(key, Glyph{*region, box.x0, box.y0}).first->second;
}

void GlyphAtlas::Clear() {
    _glyphs.clear();
    _shelves.clear();
    _nextShelfY = 1;
    if (!_pixels.empty()) {
        std::fill(_pixels.begin(), _pixels.end(), uint8_t{0});
        _dirtyBegin = 0;
        _dirtyEnd = _height;
    }
}

bool GlyphAtlas::DirtyRows(int& begin, int& end) const {
    begin = _dirtyBegin;
    end = _dirtyEnd;
    return begin < end;
}

void GlyphAtlas::MarkClean() {
    _dirtyBegin = _dirtyEnd = 0;
}

}  // namespace Engine
