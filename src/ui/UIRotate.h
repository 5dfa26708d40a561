#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

namespace Rollshot::UI {

// Turns the mesh of the graphic on its object by a quarter turn at a time, inside its own
// rectangle: offsets are measured in fractions of the rectangle's size, so a turned graphic
// fills the same rectangle instead of overhanging it. Positive angles turn clockwise on screen.
// The rectangle needs a non-zero width and height.
class UIRotate : public Engine::Component, public Engine::UI::IMeshModifier {
public:
    enum class Rotation { Zero = 0, Ninety = 90, OneEighty = 180, TwoSeventy = 270 };

    static void DeclareFields(Engine::FieldTable<UIRotate>& f);

    void ModifyMesh(std::vector<Engine::UI::UiVertex>& vertices) override;
    void ModifyMesh(Engine::Mesh& mesh) override;

    void SetRotation(Rotation rotation) { _rotation = rotation; }
    void SetUsePivot(bool usePivot) { _usePivot = usePivot; }

    void OnCreate() override;

private:
    Rotation _rotation = Rotation::Zero;
    // About the rectangle's pivot rather than its centre.
    bool _usePivot = true;
    Engine::UI::Graphic* _graphic = nullptr;
};

}  // namespace Rollshot::UI

template <>
struct Engine::EnumNames<Rollshot::UI::UIRotate::Rotation> {
    using R = Rollshot::UI::UIRotate::Rotation;
    static constexpr std::array<std::pair<std::string_view, R>, 4> values{
        {{"Zero", R::Zero},
         {"Ninety", R::Ninety},
         {"OneEighty", R::OneEighty},
         {"TwoSeventy", R::TwoSeventy}}};
};
