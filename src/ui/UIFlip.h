#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

namespace Rollshot::UI {

// Mirrors the mesh of the graphic on its object left to right, top to bottom or both, about the
// centre lines of its own rectangle (whatever its pivot). The rectangle needs a non-zero width
// and height.
class UIFlip : public Engine::Component, public Engine::UI::IMeshModifier {
public:
    static void DeclareFields(Engine::FieldTable<UIFlip>& f);

    void ModifyMesh(std::vector<Engine::UI::UiVertex>& vertices) override;
    void ModifyMesh(Engine::Mesh& mesh) override;

    void SetFlip(bool flipX, bool flipY) {
        _flipX = flipX;
        _flipY = flipY;
    }

    void OnCreate() override;

private:
    bool _flipX = false;
    bool _flipY = false;
    Engine::UI::Graphic* _graphic = nullptr;
};

}  // namespace Rollshot::UI
