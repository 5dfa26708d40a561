#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace Engine::UI {

// How big a string is when drawn: the renderer installs real font metrics; until then an
// estimate (half the font size per character, 1.2 font sizes per line) stands in.
struct TextMetrics {
    using Measure = std::function<Vec2(std::string_view text, std::string_view font, float fontSize,
                                       float lineSpacing)>;
    Measure measure;

    // The running engine's.
    static TextMetrics& Instance();
    static Vec2 Estimate(std::string_view text, float fontSize, float lineSpacing);
    Vec2 Size(std::string_view text, std::string_view font, float fontSize,
              float lineSpacing) const;
};

// A text label. The draw list carries it as a text run for the renderer to lay out.
class Text : public Graphic {
public:
    std::string text;
    std::string font;
    float fontSize = 36.0f;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;

    static void DeclareFields(FieldTable<Text>& f);

    void SetText(std::string value) { text = std::move(value); }
    // The size the text needs, in canvas units.
    Vec2 PreferredSize() const;

    void AddTo(UiDrawList& list, const Affine2& toScreen, const Rect& rect) override;
};

}  // namespace Engine::UI
