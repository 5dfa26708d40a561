#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Engine::UI {
class Image;
}

namespace Rollshot::UI {

// One of the hero's hearts: the filled image or the empty one.
class HeartIcon : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<HeartIcon>& f);

    void SetIsFilled(bool value);
    bool IsFilled() const;

private:
    Engine::UI::Image* heartIcon = nullptr;
    Engine::UI::Image* disableHeartIcon = nullptr;
};

}  // namespace Rollshot::UI
