#include "src/gameplay/combat/RangeController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Rollshot::Combat {

void RangeController::DeclareFields(Engine::FieldTable<RangeController>& f) {
    f.Field("rectTransform", &RangeController::rectTransform);
    f.Field("verticalOffset", &RangeController::verticalOffset);
}

void RangeController::SetTarget(Engine::Transform* target) {
    _target = target;
    _targetObject.Reset(target ? &target->GetSceneObject() : nullptr);
    Place();
}

void RangeController::SetRadius(float radius) {
    if (!rectTransform) {
        return;
    }
    using Axis = Engine::UI::RectTransform::Axis;
    rectTransform->SetSizeWithCurrentAnchors(Axis::Horizontal, 2 * radius);
    rectTransform->SetSizeWithCurrentAnchors(Axis::Vertical, 2 * radius);
}

void RangeController::Update() {
    Place();
}

void RangeController::Place() {
    if (!_target || !_targetObject.Get()) {
        return;
    }
    Engine::Vec3 p = _target->Position();
    Engine::Transform& ring = rectTransform ? rectTransform->GetTransform() : GetTransform();
    ring.SetPosition({p.x, verticalOffset, p.z});
}

}  // namespace Rollshot::Combat
