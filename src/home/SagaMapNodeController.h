#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "src/home/NodeInfo.h"

namespace Engine {
class SceneObject;
namespace UI {
class Button;
class RectTransform;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Rollshot::Home {

// One numbered stage node of the map.
class SagaMapNodeController : public Engine::Component {
public:
    Engine::Event<SagaMapNodeController&> OnClick;

    std::vector<Engine::UI::Text*> nodeNumberLabels;
    Engine::SceneObject* activeRoot = nullptr;
    Engine::SceneObject* lockedRoot = nullptr;
    Engine::UI::RectTransform* pathUp = nullptr;
    std::vector<Engine::SceneObject*> selectionObjects;
    Engine::UI::Button* button = nullptr;

    static void DeclareFields(Engine::FieldTable<SagaMapNodeController>& f);

    void OnCreate() override;

    void Init(NodeInfo nodeInfo);
    void SetIsSelected(bool selected);

    // The rectangle the map snaps to; the node's own rectangle unless authored otherwise.
    Engine::UI::RectTransform* NodeRect() const;
    const ::Rollshot::Home::NodeInfo& NodeInfo() const { return _nodeInfo; }

private:
    void OnButtonClicked();

    Engine::UI::RectTransform* _nodeRect = nullptr;
    ::Rollshot::Home::NodeInfo _nodeInfo;
    Engine::Subscription _click;
};

}  // namespace Rollshot::Home
