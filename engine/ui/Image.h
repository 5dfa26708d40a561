#pragma once

#include <string>

#include "engine/ui/Graphic.h"

namespace Engine::UI {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

// A sprite (or a plain colour when it has none) over the rectangle. A filled image shows only
// `fillAmount` of it, from the left or bottom edge (`fillOrigin` 0) or from the right or top (1).
class Image : public Graphic {
public:
    std::string sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;

    static void DeclareFields(FieldTable<Image>& f);

    void SetSprite(std::string name) { sprite = std::move(name); }
    std::string_view SpriteName() const override { return sprite; }
    void PopulateMesh(const Rect& rect, std::vector<UiVertex>& vertices) const override;
    // A filled image is hit only on its shown part.
    bool IsRaycastLocationValid(Vec2 localPoint) const override;

private:
    bool FilledPart(const Rect& rect, Rect& part, Vec2& uvMin, Vec2& uvMax) const;
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::ImageType> {
    static constexpr std::array<std::pair<std::string_view, Engine::UI::ImageType>, 2> values{
        {{"Simple", Engine::UI::ImageType::Simple}, {"Filled", Engine::UI::ImageType::Filled}}};
};
template <>
struct Engine::EnumNames<Engine::UI::FillMethod> {
    static constexpr std::array<std::pair<std::string_view, Engine::UI::FillMethod>, 2> values{
        {{"Horizontal", Engine::UI::FillMethod::Horizontal},
         {"Vertical", Engine::UI::FillMethod::Vertical}}};
};
