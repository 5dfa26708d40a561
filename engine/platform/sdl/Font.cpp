/*
 * Loads a font file into memory, checks its table directory and then answers metric and bitmap
 * queries through stb_truetype. Load() is the only way to get a Font, and it either returns a
 * complete one or throws, so the other methods use _face without checking it. Character() and
 * Kerning() work in font units, while GlyphBox() and Rasterize() take the factor from Scale() and
 * work in pixels.
 */
#include "engine/platform/sdl/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <stdexcept>

namespace Engine {

// Defined here so that the header does not need stb_truetype.
struct Font::Face {
    stbtt_fontinfo info;
};

// Defaulted here because unique_ptr needs the complete Face to delete it.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Font> {
        // Always throws; the return type only lets callers write "return fail(...)".
        throw std::runtime_error("cannot read font " + file.string() + ": " + why);
    };
    // Opened at the end, so tellg() gives the file size.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) {
        return fail("the file cannot be opened");
    }
    std::unique_ptr<Font> font(new Font());
    font->_file = file;
    std::streamoff size = in.tellg();
    if (size < 0) {
        return fail("the file cannot be read");
    }
    font->_bytes.resize(static_cast<size_t>(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(font->_bytes.data()), size)) {
        return fail("the file cannot be read");
    }
    // stb_truetype trusts the tables it is given; check at least that the face's header is there
    // and that the file is not cut short of its own table directory.
    const auto& bytes = font->_bytes;
    if (bytes.size() < 12) {
        return fail("not a font file");
    }
    int offset = stbtt_GetFontOffsetForIndex(bytes.data(), 0);
    if (offset < 0 || static_cast<size_t>(offset) + 12 > bytes.size()) {
        return fail("not a font file");
    }
    // The table count is a big-endian 16-bit number, and each directory entry takes 16 bytes.
    // Bytes 0 and 15 mean 15 tables, so 12 + 15 * 16 = 252 bytes must follow the offset.
    size_t tables = (static_cast<size_t>(bytes[static_cast<size_t>(offset) + 4]) << 8) |
                    bytes[static_cast<size_t>(offset) + 5];
    if (static_cast<size_t>(offset) + 12 + tables * 16 > bytes.size()) {
        return fail("the file is cut short");
    }
    for (size_t i = 0; i < tables; ++i) {
        const unsigned char* entry = bytes.data() + offset + 12 + i * 16;
        auto u32 = [](const unsigned char* p) {
            return (static_cast<size_t>(p[0]) << 24) | (static_cast<size_t>(p[1]) << 16) |
                   (static_cast<size_t>(p[2]) << 8) | p[3];
        };
        // An entry holds the table's start at byte 8 and its length at byte 12.
        if (u32(entry + 8) + u32(entry + 12) > bytes.size()) {
            return fail("the file is cut short");
        }
    }
    font->_face = std::make_unique<Face>();
    // The face keeps a pointer into _bytes, so that vector must not be resized or replaced from
    // here on.
    if (!stbtt_InitFont(&font->_face->info, bytes.data(), offset)) {
        return fail("not a font file");
    }
    stbtt_GetFontVMetrics(&font->_face->info, &font->_ascent, &font->_descent, &font->_lineGap);
    if (font->LineHeight() <= 0) {
        return fail("the face has no line height");
    }
    font->_ascii.resize(128);
    for (uint32_t c = 0; c < 128; ++c) {
        Char& ch = font->_ascii[c];
        ch.glyph = stbtt_FindGlyphIndex(&font->_face->info, static_cast<int>(c));
        int bearing = 0;
        stbtt_GetGlyphHMetrics(&font->_face->info, ch.glyph, &ch.advance, &bearing);
    }
    return font;
}

float Font::Scale(float fontSize) const {
    return stbtt_ScaleForMappingEmToPixels(&_face->info, fontSize);
}

Font::Char Font::Character(uint32_t codepoint) const {
    if (codepoint < _ascii.size()) {
        return _ascii[codepoint];
    }
    Char c;
    // Values beyond the Unicode range get glyph 0, whose advance is still looked up below.
    c.glyph =
        codepoint > 0x10FFFF ? 0 : stbtt_FindGlyphIndex(&_face->info, static_cast<int>(codepoint));
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&_face->info, c.glyph, &c.advance, &bearing);
    return c;
}

int Font::Kerning(int left, int right) const {
    return stbtt_GetGlyphKernAdvance(&_face->info, left, right);
}

Font::Box Font::GlyphBox(int glyph, float scale) const {
    Box box;
    // Glyphs without an outline keep the zero box, so their width and height are 0.
    if (stbtt_IsGlyphEmpty(&_face->info, glyph)) {
        return box;
    }
    stbtt_GetGlyphBitmapBox(&_face->info, glyph, scale, scale, &box.x0, &box.y0, &box.x1, &box.y1);
    if (box.x1 < box.x0 || box.y1 < box.y0) {
        return {};
    }
    return box;
}

void Font::Rasterize(int glyph, float scale, uint8_t* out, int width, int height,
                     int stride) const {
    // Use the scale given to GlyphBox(), whose width and height are the bitmap's size; a smaller
    // size clips the glyph.
    stbtt_MakeGlyphBitmap(&_face->info, out, width, height, stride, scale, scale, glyph);
}

}  // namespace Engine
