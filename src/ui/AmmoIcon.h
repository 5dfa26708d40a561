#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Engine::UI {
class Image;
}

namespace Rollshot::UI {

// One bullet of the magazine. A spent bullet hides its image only, so it keeps its slot.
class AmmoIcon : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<AmmoIcon>& f);

    void SetEnabled(bool value);
    Engine::UI::Image* Icon() const { return ammoIcon; }

private:
    Engine::UI::Image* ammoIcon = nullptr;
};

}  // namespace Rollshot::UI
