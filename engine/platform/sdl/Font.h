#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

// One TrueType (or OpenType) face, measured and rasterised with stb_truetype. Metrics are in
// font units; Scale() turns them into pixels for a font size (the size of the em square).
class Font {
public:
    // Throws std::runtime_error "cannot read font FILE: REASON".
    static std::unique_ptr<Font> Load(const std::filesystem::path& file);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::filesystem::path& File() const { return _file; }

    // Pixels per font unit at `fontSize` pixels to the em.
    float Scale(float fontSize) const;
    int Ascent() const { return _ascent; }
    int Descent() const { return _descent; }  // below the baseline: negative
    int LineGap() const { return _lineGap; }
    // From the top of one line to the top of the next, in font units.
    int LineHeight() const { return _ascent - _descent + _lineGap; }

    // A character's glyph (0, the "missing" glyph, when the face has none) and its advance.
    struct Char {
        int glyph = 0;
        int advance = 0;
    };
    Char Character(uint32_t codepoint) const;
    // The advance adjustment between two neighbours.
    int Kerning(int left, int right) const;

    // The pixel box of a glyph's bitmap at `scale`, relative to its origin on the baseline, with
    // y pointing down (x0 <= x1, y0 <= y1; empty for a space).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        int Width() const { return x1 - x0; }
        int Height() const { return y1 - y0; }
    };
    Box GlyphBox(int glyph, float scale) const;
    // Draws the glyph's coverage (0..255) into `out`, rows of `stride` bytes, top row first.
    void Rasterize(int glyph, float scale, uint8_t* out, int width, int height, int stride) const;

private:
    struct Face;
    Font() = default;

    std::filesystem::path _file;
    std::vector<unsigned char> _bytes;  // the face reads straight from these
    std::unique_ptr<Face> _face;
    int _ascent = 0, _descent = 0, _lineGap = 0;
    // Glyph and advance of the ASCII characters, the ones looked up all the time.
    std::vector<Char> _ascii;
};

}  // namespace Engine
