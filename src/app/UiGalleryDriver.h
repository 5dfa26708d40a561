#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Rollshot::App {

// The gallery scene's finger: holds a press on `pressed` from the first frame on, so that a
// screenshot shows a button's pressed state.
class UiGalleryDriver : public Engine::Component {
public:
    Engine::SceneObject* pressed = nullptr;

    static void DeclareFields(Engine::FieldTable<UiGalleryDriver>& f);
    void Update() override;

private:
    bool _down = false;
};

}  // namespace Rollshot::App
