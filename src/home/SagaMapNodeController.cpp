/*
 * Presents one stage of the map. Init stores the stage's info and sets the labels, state objects
 * and path from it, while a button press, wired in OnCreate, goes out as OnClick with the node
 * itself so the map can read its index. Widgets left unset are skipped.
 */
#include "src/home/SagaMapNodeController.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Rollshot::Home {

void SagaMapNodeController::DeclareFields(Engine::FieldTable<SagaMapNodeController>& f) {
    f.Field("nodeNumberLabels", &SagaMapNodeController::nodeNumberLabels);
    f.Field("activeRoot", &SagaMapNodeController::activeRoot);
    f.Field("lockedRoot", &SagaMapNodeController::lockedRoot);
    f.Field("pathUp", &SagaMapNodeController::pathUp);
    f.Field("selectionObjects", &SagaMapNodeController::selectionObjects);
    f.Field("button", &SagaMapNodeController::button);
    f.Field("NodeRect", &SagaMapNodeController::_nodeRect);
}

void SagaMapNodeController::OnCreate() {
    if (button) {
        _click = button->onClick.Subscribe([this] { OnButtonClicked(); });
    }
}

Engine::UI::RectTransform* SagaMapNodeController::NodeRect() const {
    // The result is still null when the object has no RectTransform, so callers have to check it.
    return _nodeRect ? _nodeRect : GetSceneObject().GetComponent<Engine::UI::RectTransform>();
}

void SagaMapNodeController::Init(::Rollshot::Home::NodeInfo nodeInfo) {
    _nodeInfo = nodeInfo;
    GetSceneObject().SetName("Stage " + std::to_string(nodeInfo.Index));
    for (Engine::UI::Text* label : nodeNumberLabels) {
        if (label) {
            // Labels count from 1 while the index and the object's name count from 0: index 0 is
            // named "Stage 0" but reads 1.
            label->text = Engine::UI::FormatLabel("{0:##0}", nodeInfo.Index + 1);
        }
    }
    if (activeRoot) {
        // A completed stage matches neither this test nor the locked one, so both roots are off
        // for it.
        activeRoot->SetActive(nodeInfo.NodeState == NodeState::Current);
    }
    if (lockedRoot) {
        lockedRoot->SetActive(nodeInfo.NodeState == NodeState::Locked);
    }
    // The first stage's path starts at its own middle: nothing lies below it.
    if (nodeInfo.Index == 0 && pathUp) {
        pathUp->anchorMin = {0.0f, 0.5f};
        pathUp->anchorMax = {1.0f, 1.0f};
    }
}

// Selection is separate from the stage's state; Init does not touch these objects.
void SagaMapNodeController::SetIsSelected(bool selected) {
    for (Engine::SceneObject* object : selectionObjects) {
        if (object) {
            object->SetActive(selected);
        }
    }
}

void SagaMapNodeController::OnButtonClicked() {
    OnClick.Raise(*this);
}

}  // namespace Rollshot::Home
