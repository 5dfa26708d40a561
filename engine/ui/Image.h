#pragma once

#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace Engine::UI {

struct Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// A sprite of the SpriteAtlas (or, without one, a plain colour or a shape the renderer draws by
// name: "circle", "ring", "rounded") over the rectangle, tinted by its colour.
//
// Sliced: the sprite's borders keep their size (in canvas units, pixels divided by
// `pixelsPerUnitMultiplier`; shrunk together when the rectangle is smaller than they are) and
// the middle stretches: rounded panels of any size from one small picture. Filled: only
// `fillAmount` of it shows, for bars and cooldowns: horizontal and vertical fills start at the
// left or bottom edge (`fillOrigin` 0) or the right or top (1); a radial fill sweeps from the
// bottom (`fillOrigin` 0), right (1), top (2) or left (3), clockwise or not.
class Image : public Graphic, public ILayoutElement {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool fillCenter = true;
    float pixelsPerUnitMultiplier = 1.0f;

    static void DeclareFields(FieldTable<Image>& f);

    void SetSprite(std::string name) { sprite = std::move(name); }
    std::string_view SpriteName() const override { return sprite; }
    // The sprite in the atlas, or null (a plain colour or a drawn shape).
    const Sprite* GetSprite() const;
    void PopulateMesh(const Rect& rect, std::vector<UiVertex>& vertices) const override;
    // A filled image is hit only on its shown part.
    bool IsRaycastLocationValid(Vec2 localPoint) const override;

    // The sprite's size in pixels (none: no opinion).
    float PreferredWidth() const override;
    float PreferredHeight() const override;

private:
    bool FilledPart(const Rect& rect, Rect& part, Vec2& uvMin, Vec2& uvMax) const;
    void Sliced(const Rect& rect, const Sprite& s, std::vector<UiVertex>& vertices) const;
    void Radial(const Rect& rect, std::vector<UiVertex>& vertices) const;
    // The angle (0..1 of a turn) of a local point as a radial fill measures it.
    float RadialShare(const Rect& rect, Vec2 p) const;
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::ImageType> {
    static constexpr std::array<std::pair<std::string_view, Engine::UI::ImageType>, 3> values{
        {{"Simple", Engine::UI::ImageType::Simple},
         {"Sliced", Engine::UI::ImageType::Sliced},
         {"Filled", Engine::UI::ImageType::Filled}}};
};
template <>
struct Engine::EnumNames<Engine::UI::FillMethod> {
    static constexpr std::array<std::pair<std::string_view, Engine::UI::FillMethod>, 3> values{
        {{"Horizontal", Engine::UI::FillMethod::Horizontal},
         {"Vertical", Engine::UI::FillMethod::Vertical},
         {"Radial360", Engine::UI::FillMethod::Radial360}}};
};
