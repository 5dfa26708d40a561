#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextFormat.h"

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

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A text label, laid out here and drawn by the renderer as a text run.
//
// With `horizontalOverflow` Wrap, lines break at spaces to fit the rectangle's width (a word
// wider than the rectangle breaks between letters); with Truncate, lines that do not fit its
// height are left out. With `resizeTextForBestFit` the largest whole size between
// `resizeTextMinSize` and `resizeTextMaxSize` at which the text fits is used instead of
// `fontSize`. With `richText`, `<sprite name="coin">` shows the UI sprite "coin" as a letter as
// big as the type. SetFormatted() fills the authored text, used as a format string, with values.
class Text : public Graphic, public ILayoutElement {
public:
    std::string text;
    std::string font;
    float fontSize = 36.0f;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10.0f;
    float resizeTextMaxSize = 40.0f;
    bool richText = true;

    static void DeclareFields(FieldTable<Text>& f);

    void SetText(std::string value) { text = std::move(value); }
    // Formats the authored text (kept from the first call) with `args`: "{0}", "{1:0.0}",
    // "{0:##0}" and fmt's own format options.
    template <typename... Args>
    void SetFormatted(const Args&... args) {
        if (!_formatKept) {
            _format = text;
            _formatKept = true;
        }
        text = FormatLabel(_format, args...);
    }
    // The authored format (the text until the first SetFormatted()).
    const std::string& Format() const { return _formatKept ? _format : text; }

    // The size the text needs on one line per paragraph, in canvas units.
    Vec2 PreferredSize() const;

    // ---- as laid out in the rectangle it last had
    struct Line {
        uint32_t begin = 0, end = 0;  // into LaidOutText()
        float width = 0;
    };
    // `rect`: the rectangle in canvas units.
    void LayoutIn(Vec2 rect);
    // The text with its line breaks, sprites as em spaces.
    const std::string& LaidOutText() const { return _laid; }
    const std::vector<Line>& Lines() const { return _lines; }
    float UsedFontSize() const { return _usedSize; }

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    void AddTo(UiDrawList& list, const Affine2& toScreen, const Rect& rect) override;

private:
    struct SpriteGlyph {
        std::string name;
    };
    void Parse();
    // Breaks `_plain` at `size` into `_laid` and `_lines`; true when it fits `rect`.
    bool Wrap(Vec2 rect, float size);
    float Width(std::string_view s, float size) const;
    float LineStep(float size) const;

    std::string _format;
    bool _formatKept = false;
    // The layout cache: what it was made from.
    std::string _parsedFrom;
    bool _parsedRich = false;
    bool _parsed = false;
    std::string _plain;
    std::vector<SpriteGlyph> _sprites;
    std::string _laid;
    std::vector<Line> _lines;
    float _usedSize = 0;
    Vec2 _laidRect{-1, -1};
    std::string _laidFrom;
    std::string _laidFont;
    float _laidKey[7]{};
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::HorizontalWrapMode> {
    using M = Engine::UI::HorizontalWrapMode;
    static constexpr std::array<std::pair<std::string_view, M>, 2> values{
        {{"Wrap", M::Wrap}, {"Overflow", M::Overflow}}};
};
template <>
struct Engine::EnumNames<Engine::UI::VerticalWrapMode> {
    using M = Engine::UI::VerticalWrapMode;
    static constexpr std::array<std::pair<std::string_view, M>, 2> values{
        {{"Truncate", M::Truncate}, {"Overflow", M::Overflow}}};
};
