#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Engine::UI {
class RectTransform;
class ScrollRect;
}  // namespace Engine::UI

namespace Rollshot::Home {

class SagaMapNodeController;

// The stage map: a scrolling column of numbered nodes around the player's top stage, the
// highest first, snapped so that the current stage is in view.
class SagaMapController : public Engine::Component {
public:
    // The stage index of a clicked node.
    Engine::Event<int> OnNodeSelected;

    const SagaMapNodeController* nodeTemplate = nullptr;
    int previousStageCount = 10;
    int nextStageCount = 10;
    Engine::UI::RectTransform* content = nullptr;
    Engine::UI::ScrollRect* scrollRect = nullptr;

    static void DeclareFields(Engine::FieldTable<SagaMapController>& f);

    // Builds the nodes (adding to any there are; rebuilders Clear first) and focuses the top one.
    void Init(int topStageIndex);
    void Clear();
    void FocusOnStageIndex(int currentStageIndex);

    const std::vector<SagaMapNodeController*>& Stages() const { return _stages; }

private:
    void SnapTo(Engine::UI::RectTransform& target);

    std::vector<SagaMapNodeController*> _stages;
    std::vector<Engine::Subscription> _clicks;
};

}  // namespace Rollshot::Home
