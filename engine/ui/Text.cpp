#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {
namespace {

// Sprites take the room of an em space (as wide as the type is big) in the laid-out text.
constexpr std::string_view SpritePlaceholder = "\xE2\x80\x83";

}  // namespace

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
    f.Field("horizontalOverflow", &Text::horizontalOverflow);
    f.Field("verticalOverflow", &Text::verticalOverflow);
    f.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    f.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    f.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    f.Field("richText", &Text::richText);
}

void Text::Parse() {
    if (_parsed && _parsedRich == richText && _parsedFrom == text) {
        return;
    }
    _parsed = true;
    _parsedRich = richText;
    _parsedFrom = text;
    _plain.clear();
    _sprites.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text.compare(i, 7, "<sprite") == 0) {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string_view tag = std::string_view(text).substr(i + 7, close - i - 7);
                // <sprite name="coin"> or <sprite=coin>
                size_t eq = tag.find('=');
                if (eq != std::string_view::npos) {
                    std::string_view name = tag.substr(eq + 1);
                    while (!name.empty() && (name.front() == '"' || name.front() == ' ')) {
                        name.remove_prefix(1);
                    }
                    while (!name.empty() && (name.back() == '"' || name.back() == ' ')) {
                        name.remove_suffix(1);
                    }
                    _sprites.push_back({std::string(name)});
                    _plain += SpritePlaceholder;
                    i = close + 1;
                    continue;
                }
            }
        }
        _plain += text[i++];
    }
}

float Text::Width(std::string_view s, float size) const {
    return s.empty() ? 0.0f : TextMetrics::Instance().Size(s, font, size, lineSpacing).x;
}

float Text::LineStep(float size) const {
    return TextMetrics::Instance().Size("X", font, size, lineSpacing).y;
}

bool Text::Wrap(Vec2 rect, float size) {
    _laid.clear();
    _lines.clear();
    bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
    bool fits = true;
    std::string_view all(_plain);
    auto emit = [&](std::string_view piece) {
        if (!_laid.empty() || !_lines.empty()) {
            _laid += '\n';
        }
        auto begin = static_cast<uint32_t>(_laid.size());
        _laid.append(piece);
        float width = Width(piece, size);
        fits = fits && width <= rect.x + 1e-3f;
        _lines.push_back({begin, static_cast<uint32_t>(_laid.size()), width});
    };
    size_t start = 0;
    while (true) {
        size_t end = all.find('\n', start);
        std::string_view paragraph =
            all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!wrap) {
            emit(paragraph);
        } else {
            size_t lineStart = 0;
            while (true) {
                // Take words while the line fits; the first word of a line always goes in, cut
                // between letters when it alone is too wide.
                size_t lineEnd = lineStart;
                size_t scan = lineStart;
                while (scan < paragraph.size()) {
                    size_t space = paragraph.find(' ', scan);
                    size_t wordEnd = space == std::string_view::npos ? paragraph.size() : space;
                    std::string_view candidate = paragraph.substr(lineStart, wordEnd - lineStart);
                    if (lineEnd > lineStart && Width(candidate, size) > rect.x) {
                        break;
                    }
                    if (lineEnd == lineStart && Width(candidate, size) > rect.x) {
                        // One word too wide: as many letters as fit, at least one.
                        size_t cut = lineStart;
                        size_t k = lineStart;
                        while (k < wordEnd) {
                            size_t next = k + 1;
                            while (next < wordEnd &&
                                   (static_cast<unsigned char>(paragraph[next]) & 0xC0) == 0x80) {
                                ++next;
                            }
                            if (cut > lineStart &&
                                Width(paragraph.substr(lineStart, next - lineStart), size) >
                                    rect.x) {
                                break;
                            }
                            cut = next;
                            k = next;
                        }
                        lineEnd = cut;
                        scan = cut;
                        break;
                    }
                    lineEnd = wordEnd;
                    scan = wordEnd + 1;
                }
                emit(paragraph.substr(lineStart, lineEnd - lineStart));
                lineStart = lineEnd;
                while (lineStart < paragraph.size() && paragraph[lineStart] == ' ') {
                    ++lineStart;  // the space at a break is not shown
                }
                if (lineStart >= paragraph.size()) {
                    break;
                }
            }
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    float height = static_cast<float>(_lines.size()) * LineStep(size);
    return fits && height <= rect.y + 1e-3f;
}

void Text::LayoutIn(Vec2 rect) {
    Parse();
    float key[7]{fontSize,
                 lineSpacing,
                 static_cast<float>(horizontalOverflow),
                 static_cast<float>(verticalOverflow),
                 resizeTextForBestFit ? 1.0f : 0.0f,
                 resizeTextMinSize,
                 resizeTextMaxSize};
    // Without best fit or truncation the height changes nothing: measuring and drawing share
    // one layout.
    Vec2 keyRect = rect;
    if (!resizeTextForBestFit && verticalOverflow == VerticalWrapMode::Overflow) {
        keyRect.y = -1;
    }
    bool same = _laidRect == keyRect && std::equal(std::begin(key), std::end(key), _laidKey) &&
                !_lines.empty() && _laidFrom == _plain && _laidFont == font;
    if (same) {
        return;
    }
    _laidRect = keyRect;
    std::copy(std::begin(key), std::end(key), _laidKey);
    _laidFrom = _plain;
    _laidFont = font;
    float size = fontSize;
    if (resizeTextForBestFit) {
        // The largest whole size that fits, found by halving the range.
        int lo = static_cast<int>(std::ceil(std::max(1.0f, resizeTextMinSize)));
        int hi = static_cast<int>(std::floor(std::max(resizeTextMaxSize, static_cast<float>(lo))));
        int best = lo;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            if (Wrap(rect, static_cast<float>(mid))) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = static_cast<float>(best);
    }
    Wrap(rect, size);
    _usedSize = size;
    if (verticalOverflow == VerticalWrapMode::Truncate) {
        float step = LineStep(size);
        auto fit = static_cast<size_t>(step > 0 ? std::floor((rect.y + 1e-3f) / step) : 0);
        if (_lines.size() > fit) {
            _lines.resize(fit);
            _laid.resize(fit > 0 ? _lines.back().end : 0);
        }
    }
}

Vec2 Text::PreferredSize() const {
    return TextMetrics::Instance().Size(text, font, fontSize, lineSpacing);
}

float Text::PreferredWidth() const {
    Text& self = const_cast<Text&>(*this);
    self.Parse();
    float widest = 0;
    std::string_view all(_plain);
    size_t start = 0;
    while (true) {
        size_t end = all.find('\n', start);
        widest = std::max(
            widest, Width(all.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                          : end - start),
                          fontSize));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return widest;
}

float Text::PreferredHeight() const {
    Text& self = const_cast<Text&>(*this);
    RectTransform* rect = GetRectTransform();
    float width = rect ? rect->LaidOutRect().width : 1e9f;
    self.Parse();
    // Measured at the type's own size, however big best fit would make it.
    bool bestFit = resizeTextForBestFit;
    VerticalWrapMode overflow = verticalOverflow;
    self.resizeTextForBestFit = false;
    self.verticalOverflow = VerticalWrapMode::Overflow;
    self.LayoutIn({width, 1e9f});
    self.resizeTextForBestFit = bestFit;
    self.verticalOverflow = overflow;
    return _plain.empty() ? 0.0f : static_cast<float>(_lines.size()) * LineStep(fontSize);
}

void Text::AddTo(UiDrawList& list, const Affine2& toScreen, const Rect& rect) {
    if (text.empty()) {
        return;
    }
    LayoutIn(rect.Size());
    if (_laid.empty()) {
        return;
    }
    std::array<Vec2, 4> corners{
        toScreen.Apply({rect.xMin(), rect.yMin()}), toScreen.Apply({rect.xMin(), rect.yMax()}),
        toScreen.Apply({rect.xMax(), rect.yMax()}), toScreen.Apply({rect.xMax(), rect.yMin()})};
    float scale = toScreen.y.Magnitude();
    Color c = DrawColor();
    list.AddText(*this, _laid, font, corners, _usedSize * scale, lineSpacing, alignment, c);
    if (_sprites.empty()) {
        return;
    }
    // Each sprite over its placeholder: the line's place by the alignment, the letters before it.
    float step = LineStep(_usedSize);
    float block = static_cast<float>(_lines.size()) * step;
    int anchor = static_cast<int>(alignment);
    int row = anchor / 3, column = anchor % 3;
    float top = row == 0   ? rect.yMax()
                : row == 1 ? rect.Center().y + block * 0.5f
                           : rect.yMin() + block;
    size_t sprite = 0;
    std::vector<UiVertex>& mesh = list.Scratch();
    for (size_t l = 0; l < _lines.size() && sprite < _sprites.size(); ++l) {
        const Line& line = _lines[l];
        std::string_view s = std::string_view(_laid).substr(line.begin, line.end - line.begin);
        float x0 = column == 0   ? rect.xMin()
                   : column == 1 ? rect.Center().x - line.width * 0.5f
                                 : rect.xMax() - line.width;
        float lineMid = top - (static_cast<float>(l) + 0.5f) * step;
        for (size_t at = s.find(SpritePlaceholder);
             at != std::string_view::npos && sprite < _sprites.size();
             at = s.find(SpritePlaceholder, at + SpritePlaceholder.size())) {
            float before = Width(s.substr(0, at), _usedSize);
            float w = Width(SpritePlaceholder, _usedSize);
            float side = std::min(w, _usedSize);
            Rect r{x0 + before + (w - side) * 0.5f, lineMid - side * 0.5f, side, side};
            mesh.clear();
            AddQuad(mesh, r, {1, 1, 1, c.a});
            for (UiVertex& v : mesh) {
                v.position = toScreen.Apply(v.position);
            }
            list.AddMesh(*this, _sprites[sprite].name, mesh);
            ++sprite;
        }
        // Sprites of lines cut by truncation are not shown.
    }
}

}  // namespace Engine::UI
