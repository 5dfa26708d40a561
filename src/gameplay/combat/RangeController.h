#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

namespace Engine::UI {
class RectTransform;
}

namespace Rollshot::Combat {

// The attack-range ring on the ground: a world-space rectangle kept under its target at a fixed
// height, sized to the range.
class RangeController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<RangeController>& f);

    void SetTarget(Engine::Transform* target);
    // A square of side 2 × radius, with the rectangle's current anchors.
    void SetRadius(float radius);

    void Update() override;

private:
    void Place();

    Engine::UI::RectTransform* rectTransform = nullptr;
    float verticalOffset = 0.2f;
    Engine::Transform* _target = nullptr;
    Engine::Weak<Engine::SceneObject> _targetObject;
};

}  // namespace Rollshot::Combat
