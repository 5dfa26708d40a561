#include "src/ui/HeartIcon.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

namespace Rollshot::UI {

void HeartIcon::DeclareFields(Engine::FieldTable<HeartIcon>& f) {
    f.Field("heartIcon", &HeartIcon::heartIcon);
    f.Field("disableHeartIcon", &HeartIcon::disableHeartIcon);
}

void HeartIcon::SetIsFilled(bool value) {
    if (heartIcon) {
        heartIcon->GetSceneObject().SetActive(value);
    }
    if (disableHeartIcon) {
        disableHeartIcon->GetSceneObject().SetActive(!value);
    }
}

bool HeartIcon::IsFilled() const {
    return heartIcon && heartIcon->GetSceneObject().ActiveSelf();
}

}  // namespace Rollshot::UI
