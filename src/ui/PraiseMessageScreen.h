#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "src/toolbox/PrefabPool.h"
#include "src/ui/MessageItemController.h"
#include "src/ui/UIScreen.h"

namespace Engine {
class Transform;
namespace UI {
class Image;
}
}  // namespace Engine

namespace Rollshot::UI {

// A darkening overlay and short praise messages over the slowed game; the overlay fades in real
// time, so the slow motion does not slow it.
class PraiseMessageScreen : public UIScreen<> {
public:
    static void DeclareFields(Engine::FieldTable<PraiseMessageScreen>& f);

    void Show(const std::string& message);
    void Clear();

    Engine::UI::Image* Fade() const { return fade; }
    Engine::Transform* Container() const { return container; }

protected:
    void OnCreated() override;

private:
    const MessageItemController* messageItem = nullptr;
    Engine::Transform* container = nullptr;
    Engine::UI::Image* fade = nullptr;

    Rollshot::Toolbox::PrefabPool<MessageItemController> _pool;
    Engine::Transform* _transform = nullptr;
    Engine::Color _fadeColor;
};

}  // namespace Rollshot::UI
