#pragma once

#include "engine/ui/Graphic.h"

namespace Rollshot::UI {

// A graphic that draws nothing but keeps everything else of one, above all a rectangle that
// takes pointer hits: an invisible touch area without the cost of a transparent image.
class NonDrawingGraphic : public Engine::UI::Graphic {
public:
    static void DeclareFields(Engine::FieldTable<NonDrawingGraphic>& f) {
        f.Base<Engine::UI::Graphic>();
    }

    void SetMaterialDirty() override {}
    void SetVerticesDirty() override {}
    void PopulateMesh(const Engine::UI::Rect& rect,
                      std::vector<Engine::UI::UiVertex>& vertices) const override;
};

}  // namespace Rollshot::UI
