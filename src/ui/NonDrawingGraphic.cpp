#include "src/ui/NonDrawingGraphic.h"

namespace Rollshot::UI {

void NonDrawingGraphic::PopulateMesh(const Engine::UI::Rect& /*rect*/,
                                     std::vector<Engine::UI::UiVertex>& vertices) const {
    vertices.clear();
}

}  // namespace Rollshot::UI
