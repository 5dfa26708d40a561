#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine::UI {

TextMetrics& TextMetrics::Instance() {
    return Runtime::Instance().Service<TextMetrics>();
}

Vec2 TextMetrics::Estimate(std::string_view text, float fontSize, float lineSpacing) {
    if (text.empty()) {
        return {0, 0};
    }
    size_t lines = 1, longest = 0, current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else if ((c & 0xC0) != 0x80) {  // count code points, not UTF-8 continuation bytes
            longest = std::max(longest, ++current);
        }
    }
    return {static_cast<float>(longest) * fontSize * 0.5f,
            static_cast<float>(lines) * fontSize * 1.2f * lineSpacing};
}

Vec2 TextMetrics::Size(std::string_view text, std::string_view font, float fontSize,
                       float lineSpacing) const {
    return measure ? measure(text, font, fontSize, lineSpacing)
                   : Estimate(text, fontSize, lineSpacing);
}

void Text::DeclareFields(FieldTable<Text>& f) {
    f.Base<Graphic>();
    f.Field("text", &Text::text);
    f.Field("font", &Text::font);
    f.Field("fontSize", &Text::fontSize);
    f.Field("lineSpacing", &Text::lineSpacing);
    f.Field("alignment", &Text::alignment);
}

Vec2 Text::PreferredSize() const {
    return TextMetrics::Instance().Size(text, font, fontSize, lineSpacing);
}

void Text::AddTo(UiDrawList& list, const Affine2& toScreen, const Rect& rect) {
    if (text.empty()) {
        return;
    }
    std::array<Vec2, 4> corners{
        toScreen.Apply({rect.xMin(), rect.yMin()}), toScreen.Apply({rect.xMin(), rect.yMax()}),
        toScreen.Apply({rect.xMax(), rect.yMax()}), toScreen.Apply({rect.xMax(), rect.yMin()})};
    float scale = toScreen.y.Magnitude();
    list.AddText(*this, text, font, corners, fontSize * scale, lineSpacing, alignment, DrawColor());
}

}  // namespace Engine::UI
