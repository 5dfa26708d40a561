/*
 * Decodes UTF-8 and measures text blocks in pixels. The constructor turns font units into pixel
 * metrics once, and Measure walks the text through Line(), the same walk that Arrange uses to
 * place glyphs, so both see the same kerning and line breaks. The font is held by reference and
 * must outlive the layout.
 */
#include "engine/platform/sdl/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

uint32_t NextCodepoint(std::string_view text, size_t& i) {
    constexpr uint32_t Replacement = 0xFFFD;
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // Bytes 0x80 to 0xC1 and 0xF5 upwards cannot start a valid sequence and get length 0.
    int length = lead >= 0xF0 && lead <= 0xF4   ? 4
                 : lead >= 0xE0                 ? (lead <= 0xEF ? 3 : 0)
                 : lead >= 0xC2 && lead <= 0xDF ? 2
                                                : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size()) {
        ++i;
        return Replacement;
    }
    // Keeps the payload bits of the lead byte. For E2 82 AC the mask is 0x0F, and c goes 0x2,
    // 0x82, 0x20AC.
    uint32_t c = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return Replacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points past the last plane are not characters.
    bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
        ++i;
        return Replacement;
    }
    i += static_cast<size_t>(length);
    return c;
}

TextLayout::TextLayout(const Font& font, float fontSize, float lineSpacing) : _font(font) {
    // Written as a negation so that NaN is caught too. The scale then stays 0, which makes Measure
    // and Arrange do nothing.
    if (!(fontSize > 0) || !std::isfinite(fontSize)) {
        return;
    }
    _scale = font.Scale(fontSize);
    _content = static_cast<float>(font.Ascent() - font.Descent()) * _scale;
    _step = static_cast<float>(font.LineHeight()) * _scale * lineSpacing;
    _ascent = static_cast<float>(font.Ascent()) * _scale;
}

int TextLayout::LineCount(std::string_view text) {
    // A trailing '\n' opens one more, empty line: "a\n" counts as 2.
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

Vec2 TextLayout::Measure(std::string_view text) const {
    if (text.empty() || !(_scale > 0)) {
        return {0, 0};
    }
    float longest = 0;
    size_t begin = 0;
    int lines = LineCount(text);
    for (int line = 0; line < lines; ++line) {
        float width = 0;
        begin = Line(text, begin, 0.0f, width, [](int, float) {});
        longest = std::max(longest, width);
    }
    return {longest, static_cast<float>(lines) * _step};
}

}  // namespace Engine
