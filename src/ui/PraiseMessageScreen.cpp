#include "src/ui/PraiseMessageScreen.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "src/ui/MessageItemController.h"

namespace Rollshot::UI {

namespace {
constexpr float FadeInTime = 0.5f;
}

void PraiseMessageScreen::DeclareFields(Engine::FieldTable<PraiseMessageScreen>& f) {
    f.Field("messageItem", &PraiseMessageScreen::messageItem);
    f.Field("container", &PraiseMessageScreen::container);
    f.Field("fade", &PraiseMessageScreen::fade);
}

void PraiseMessageScreen::OnCreated() {
    _transform = &GetTransform();
    if (fade) {
        _fadeColor = fade->color;
        fade->GetSceneObject().SetActive(false);
    }
}

void PraiseMessageScreen::Show(const std::string& message) {
    if (fade) {
        Engine::TweenManager& tweens = Engine::TweenManager::Instance();
        tweens.Kill(*fade);
        Engine::Color clear = _fadeColor;
        clear.a = 0;
        fade->color = clear;
        fade->GetSceneObject().SetActive(true);
        Engine::UI::Image* image = fade;
        tweens
            .ColorTo(
                *image, [image] { return image->color; },
                [image](Engine::Color c) { image->color = c; }, _fadeColor, FadeInTime)
            .SetUnscaledTime();
    }
    if (!messageItem) {
        return;
    }
    MessageItemController& item = _pool.Get(*messageItem);
    item.GetTransform().SetParent(container ? container : _transform, false);
    item.SetText(message);
    MessageItemController* itemPtr = &item;
    item.OnComplete.SubscribeForever([this, itemPtr] { _pool.Put(*itemPtr); });
}

void PraiseMessageScreen::Clear() {
    if (fade) {
        fade->GetSceneObject().SetActive(false);
    }
}

}  // namespace Rollshot::UI
