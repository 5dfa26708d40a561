#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/platform/sdl/Font.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

// Reads the UTF-8 code point at `i` and moves past it; a broken sequence reads as U+FFFD and
// moves one byte.
uint32_t NextCodepoint(std::string_view text, size_t& i);

// How a text run is set in one font. Lines break at '\n' only (no wrapping); every line takes
// the font's line height times `lineSpacing`, with its glyphs centred in that height; the block
// of lines sits in a box by the alignment. Control characters take no room. Positions are pixels
// from the box's lower-left corner, y up. Measuring and drawing both go through here, so a
// rectangle sized to Measure() holds exactly what Arrange() places.
class TextLayout {
public:
    TextLayout(const Font& font, float fontSize, float lineSpacing);

    // Pixels per font unit.
    float Scale() const { return _scale; }
    // From the top of one line to the top of the next.
    float LineStep() const { return _step; }

    // The width of the longest line and the height of all lines; zero for no text.
    Vec2 Measure(std::string_view text) const;

    // Calls visit(glyph, x, baseline) for every character that has a glyph, x being its origin.
    template <typename Visit>
    void Arrange(std::string_view text, Vec2 box, UI::TextAnchor alignment, Visit&& visit) const {
        if (text.empty() || !(_scale > 0)) {
            return;
        }
        int lines = LineCount(text);
        float block = static_cast<float>(lines) * _step;
        int anchor = static_cast<int>(alignment);
        int row = anchor / 3, column = anchor % 3;  // upper, middle, lower; left, centre, right
        float top = row == 0 ? box.y : row == 1 ? (box.y + block) * 0.5f : block;
        float firstBaseline = top - (_step - _content) * 0.5f - _ascent;
        size_t begin = 0;
        for (int line = 0; line < lines; ++line) {
            float width = 0;
            Line(text, begin, 0.0f, width, [](int, float) {});
            float x = column == 0 ? 0.0f : column == 1 ? (box.x - width) * 0.5f : box.x - width;
            float baseline = firstBaseline - static_cast<float>(line) * _step;
            begin = Line(text, begin, x, width,
                         [&](int glyph, float penX) { visit(glyph, penX, baseline); });
        }
    }

private:
    static int LineCount(std::string_view text);
    // Walks one line from `begin`, calling visit(glyph, x) from `x`; returns where the next line
    // starts and sets `width` to the line's advance.
    template <typename Visit>
    size_t Line(std::string_view text, size_t begin, float x, float& width, Visit&& visit) const {
        float start = x;
        int previous = -1;
        size_t i = begin;
        while (i < text.size()) {
            uint32_t c = NextCodepoint(text, i);
            if (c == '\n') {
                break;
            }
            if (c < 0x20 || c == 0x7F) {
                continue;
            }
            Font::Char ch = _font.Character(c);
            if (previous >= 0) {
                x += static_cast<float>(_font.Kerning(previous, ch.glyph)) * _scale;
            }
            visit(ch.glyph, x);
            x += static_cast<float>(ch.advance) * _scale;
            previous = ch.glyph;
        }
        width = x - start;
        return i;
    }

    const Font& _font;
    float _scale = 0;
    float _step = 0;     // line height times spacing
    float _content = 0;  // ascent to descent
    float _ascent = 0;
};

}  // namespace Engine
