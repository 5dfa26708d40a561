#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "src/ui/UIFrame.h"
#include "src/ui/UIScreen.h"

namespace Engine::UI {
class Text;
}

namespace Rollshot::App {

// The gallery's toast: a screen opened with its message, shown in `label` through the label's
// authored format.
class UiGalleryToast : public Rollshot::UI::UIScreen<std::string> {
public:
    Engine::UI::Text* label = nullptr;

    static void DeclareFields(Engine::FieldTable<UiGalleryToast>& f);

protected:
    void OnOpened() override;
};

// The gallery scene's director: holds a press on `pressed` from the first frame on, so that a
// screenshot shows a button's pressed state, and opens the toast through a frame of `settings`.
class UiGalleryDriver : public Engine::Component {
public:
    Engine::SceneObject* pressed = nullptr;
    const Rollshot::UI::UISettingsData* settings = nullptr;

    static void DeclareFields(Engine::FieldTable<UiGalleryDriver>& f);
    void Start() override;
    void Update() override;

private:
    Rollshot::UI::UIFrame _frame;
    bool _down = false;
};

}  // namespace Rollshot::App
