/*
 * Builds the quads of a sprite image, whole, sliced along its borders or partly filled, and tests
 * hits against the filled shape. PopulateMesh picks the form from `type` and `fillMethod`.
 * Straight fills share FilledPart between drawing and hits, while radial fills draw through Radial
 * and test through RadialShare, so those two must agree on start angles and direction.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

namespace Engine::UI {
namespace {
constexpr float Tau = 6.28318530718f;
}

void Image::DeclareFields(FieldTable<Image>& f) {
    f.Base<Graphic>();
    f.Field("sprite", &Image::sprite);
    // "type" names the component in content, so the kind of image goes by another name.
    f.Field("imageType", &Image::type);
    f.Field("fillMethod", &Image::fillMethod);
    f.Field("fillOrigin", &Image::fillOrigin);
    f.Field("fillAmount", &Image::fillAmount);
    f.Field("fillClockwise", &Image::fillClockwise);
    f.Field("fillCenter", &Image::fillCenter);
    f.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

const Sprite* Image::GetSprite() const {
    return SpriteAtlas::Instance().Find(sprite);
}

float Image::PreferredWidth() const {
    const Sprite* s = GetSprite();
    // A sprite 200 wide with a multiplier of 2 prefers 100. The floor keeps a zero or negative
    // multiplier from dividing by zero or flipping the sign; without a sprite the result is -1.
    return s ? s->size.x / std::max(pixelsPerUnitMultiplier, 1e-3f) : -1.0f;
}

float Image::PreferredHeight() const {
    const Sprite* s = GetSprite();
    return s ? s->size.y / std::max(pixelsPerUnitMultiplier, 1e-3f) : -1.0f;
}

// Returns false when nothing is left to show. Rectangle and uv are cut by the same share, so the
// sprite is uncovered rather than squeezed.
bool Image::FilledPart(const Rect& rect, Rect& part, Vec2& uvMin, Vec2& uvMax) const {
    part = rect;
    uvMin = {0, 0};
    uvMax = {1, 1};
    if (type != ImageType::Filled) {
        return true;
    }
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) {
        return false;
    }
    // Only origin 1 starts from the right or top; other values start from the left or bottom.
    bool fromFar = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = rect.width * amount;
        if (fromFar) {
            // For x 0, width 200 and amount 0.25 the part is 50 wide from x 150, with uv starting
            // at 0.75.
            part.x = rect.xMax() - part.width;
            uvMin.x = 1 - amount;
        } else {
            uvMax.x = amount;
        }
    } else if (fillMethod == FillMethod::Vertical) {
        part.height = rect.height * amount;
        if (fromFar) {
            part.y = rect.yMax() - part.height;
            uvMin.y = 1 - amount;
        } else {
            uvMax.y = amount;
        }
    }
    return true;
}

void Image::Sliced(const Rect& rect, const Sprite& s, std::vector<UiVertex>& vertices) const {
    float ppu = std::max(pixelsPerUnitMultiplier, 1e-3f);
    float l = s.borderLeft / ppu, r = s.borderRight / ppu;
    float b = s.borderBottom / ppu, t = s.borderTop / ppu;
    // Borders wider than the rectangle shrink together.
    if (l + r > rect.width && l + r > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so 15 and 5. The middle column is
        // then empty and skipped below.
        float k = rect.width / (l + r);
        l *= k;
        r *= k;
    }
    if (b + t > rect.height && b + t > 0) {
        float k = rect.height / (b + t);
        b *= k;
        t *= k;
    }
    float xs[4]{rect.xMin(), rect.xMin() + l, rect.xMax() - r, rect.xMax()};
    float ys[4]{rect.yMin(), rect.yMin() + b, rect.yMax() - t, rect.yMax()};
    // Taken from the unscaled borders, since these are shares of the sprite and do not change when
    // the drawn borders shrink.
    float us[4]{0, s.borderLeft / s.size.x, 1 - s.borderRight / s.size.x, 1};
    float vs[4]{0, s.borderBottom / s.size.y, 1 - s.borderTop / s.size.y, 1};
    Color c = DrawColor();
    for (int yi = 0; yi < 3; ++yi) {
        for (int xi = 0; xi < 3; ++xi) {
            if (xi == 1 && yi == 1 && !fillCenter) {
                continue;
            }
            Rect cell = Rect::MinMax({xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]});
            if (cell.width <= 0 || cell.height <= 0) {
                continue;
            }
            AddQuad(vertices, cell, c, {us[xi], vs[yi]}, {us[xi + 1], vs[yi + 1]});
        }
    }
}

float Image::RadialShare(const Rect& rect, Vec2 p) const {
    // The origin's direction from the centre: bottom, right, top, left.
    static constexpr float Start[4]{-Tau / 4, 0, Tau / 4, Tau / 2};
    Vec2 d = p - rect.Center();
    // Dividing by the sides turns the rectangle into a square, so its corners lie on the
    // diagonals, as in Radial's edge mapping.
    float angle = std::atan2(d.y / std::max(rect.height, 1e-6f), d.x / std::max(rect.width, 1e-6f));
    float from = Start[std::clamp(fillOrigin, 0, 3)];
    // From the bottom, a point straight right of the centre is a quarter turn away: 0.25
    // counterclockwise, 0.75 clockwise after the wrap.
    float swept = fillClockwise ? from - angle : angle - from;
    swept = std::fmod(swept, Tau);
    // fmod keeps the sign of its input, so a negative sweep needs a full turn added.
    if (swept < 0) {
        swept += Tau;
    }
    return swept / Tau;
}

void Image::Radial(const Rect& rect, std::vector<UiVertex>& vertices) const {
    static constexpr float Start[4]{-Tau / 4, 0, Tau / 4, Tau / 2};
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) {
        return;
    }
    // A fan of thin triangles from the centre to the edge of the rectangle, one quad each (its
    // first and last corners at the centre).
    constexpr int Segments = 48;
    // An amount of 0.3 gives ceil(14.4) = 15 segments.
    int count = std::max(1, static_cast<int>(std::ceil(amount * Segments)));
    Vec2 c = rect.Center();
    Vec2 half = rect.Size() * 0.5f;
    float from = Start[std::clamp(fillOrigin, 0, 3)];
    float sign = fillClockwise ? -1.0f : 1.0f;
    auto edge = [&](float a) {
        Vec2 d{std::cos(a), std::sin(a)};
        // The larger of the two is at least about 0.707, so this never divides by zero. At 45
        // degrees k is about 1.414 and the point lands on the corner.
        float k = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));  // onto the square's edge
        return Vec2{c.x + d.x * k * half.x, c.y + d.y * k * half.y};
    };
    auto uv = [&](Vec2 p) {
        return Vec2{(p.x - rect.xMin()) / std::max(rect.width, 1e-6f),
                    (p.y - rect.yMin()) / std::max(rect.height, 1e-6f)};
    };
    Color color = DrawColor();
    Vec2 cuv = uv(c);
    for (int i = 0; i < count; ++i) {
        // The segments share the exact amount between them, so the last one ends at the fill's
        // edge and not at the next 48th.
        float a0 = from + sign * Tau * amount * static_cast<float>(i) / static_cast<float>(count);
        float a1 =
            from + sign * Tau * amount * static_cast<float>(i + 1) / static_cast<float>(count);
        Vec2 p0 = edge(a0), p1 = edge(a1);
        vertices.push_back({c, cuv, color});
        vertices.push_back({p0, uv(p0), color});
        vertices.push_back({p1, uv(p1), color});
        vertices.push_back({c, cuv, color});
    }
}

void Image::PopulateMesh(const Rect& rect, std::vector<UiVertex>& vertices) const {
    if (type == ImageType::Sliced) {
        const Sprite* s = GetSprite();
        // A missing sprite or one without borders falls through to the plain quad, as FilledPart
        // returns the full rectangle for this type.
        if (s && s->HasBorder()) {
            Sliced(rect, *s, vertices);
            return;
        }
    }
    // Handled before FilledPart, which cuts nothing for a radial fill.
    if (type == ImageType::Filled && fillMethod == FillMethod::Radial360) {
        Radial(rect, vertices);
        return;
    }
    Rect part;
    Vec2 uvMin, uvMax;
    if (FilledPart(rect, part, uvMin, uvMax)) {
        AddQuad(vertices, part, DrawColor(), uvMin, uvMax);
    }
}

bool Image::IsRaycastLocationValid(Vec2 localPoint) const {
    if (type != ImageType::Filled) {
        return true;
    }
    RectTransform* rect = GetRectTransform();
    if (!rect) {
        return false;
    }
    Rect r = rect->GetRect();
    if (fillMethod == FillMethod::Radial360) {
        return RadialShare(r, localPoint) <= Mathf::Clamp01(fillAmount);
    }
    Rect part;
    Vec2 uvMin, uvMax;
    // The unfilled part lets pointers through to what lies behind; at amount 0 FilledPart returns
    // false and nothing is hit.
    return FilledPart(r, part, uvMin, uvMax) && part.Contains(localPoint);
}

}  // namespace Engine::UI
