/*
 * Builds the column of stage nodes from a template, from the highest index down, and then moves
 * the content to bring the current stage into place. A click on a node is passed on as
 * OnNodeSelected with that node's stage index. The node list and the click subscriptions grow
 * together, one entry each per node, and Clear empties both along with the content's children.
 */
#include "src/home/SagaMapController.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/home/SagaMapNodeController.h"
#include "src/toolbox/TransformUtils.h"

namespace Rollshot::Home {

void SagaMapController::DeclareFields(Engine::FieldTable<SagaMapController>& f) {
    f.Field("nodeTemplate", &SagaMapController::nodeTemplate);
    f.Field("previousStageCount", &SagaMapController::previousStageCount);
    f.Field("nextStageCount", &SagaMapController::nextStageCount);
    f.Field("content", &SagaMapController::content);
    f.Field("scrollRect", &SagaMapController::scrollRect);
}

void SagaMapController::Init(int topStageIndex) {
    if (!nodeTemplate || !content) {
        throw std::logic_error("SagaMapController: nodeTemplate and content must be set");
    }
    // Keeps indexes from going negative: top stage 3 with 10 previous stages starts at 0, not -7.
    const int lowest = std::max(topStageIndex - previousStageCount, 0);
    // For top stage 3 and the default counts, offset runs from 10 down to -3, giving indexes 13 to
    // 0.
    for (int offset = nextStageCount; topStageIndex + offset >= lowest; --offset) {
        const int index = topStageIndex + offset;
        auto& node =
            Engine::Runtime::Instance().Instantiate(*nodeTemplate, &content->GetTransform());
        // The index is read from the node at click time, so subscribing before Init has set it
        // does no harm.
        _clicks.push_back(node.OnClick.Subscribe([this](SagaMapNodeController& clicked) {
            OnNodeSelected.Raise(clicked.NodeInfo().Index);
        }));
        NodeState state = offset == 0             ? NodeState::Current
                          : index < topStageIndex ? NodeState::Completed
                                                  : NodeState::Locked;
        node.Init(NodeInfo{index, state});
        _stages.push_back(&node);
    }
    FocusOnStageIndex(topStageIndex);
}

void SagaMapController::Clear() {
    if (content) {
        Rollshot::Toolbox::TransformUtils::RemoveAllChildren(content->GetTransform());
    }
    _stages.clear();
    _clicks.clear();
    Engine::UI::Canvas::ForceUpdateCanvases();
}

void SagaMapController::FocusOnStageIndex(int currentStageIndex) {
    // An index with no node on the map leaves the scroll position unchanged.
    for (SagaMapNodeController* node : _stages) {
        if (node->NodeInfo().Index == currentStageIndex) {
            if (Engine::UI::RectTransform* rect = node->NodeRect()) {
                SnapTo(*rect);
            }
            return;
        }
    }
}

void SagaMapController::SnapTo(Engine::UI::RectTransform& target) {
    // Newly added nodes need a layout pass before their positions are read below.
    Engine::UI::Canvas::ForceUpdateCanvases();
    if (!scrollRect || !content) {
        return;
    }
    Engine::Transform& view = scrollRect->GetSceneObject().GetTransform();
    // Both points are taken in the scroll view's space, so their difference does not depend on the
    // current scroll. Content at y 200 and a target at y -300 give an anchored y of 500.
    Engine::Vec3 contentPoint = view.InverseTransformPoint(content->GetTransform().Position());
    Engine::Vec3 targetPoint = view.InverseTransformPoint(target.GetTransform().Position());
    content->anchoredPosition = {contentPoint.x - targetPoint.x, contentPoint.y - targetPoint.y};
}

}  // namespace Rollshot::Home
