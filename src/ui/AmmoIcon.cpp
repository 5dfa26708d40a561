/*
 * Switches the image component on or off and does nothing while no image is set.
 */
#include "src/ui/AmmoIcon.h"

#include "engine/ui/Image.h"

namespace Rollshot::UI {

void AmmoIcon::DeclareFields(Engine::FieldTable<AmmoIcon>& f) {
    f.Field("ammoIcon", &AmmoIcon::ammoIcon);
}

void AmmoIcon::SetEnabled(bool value) {
    if (ammoIcon) {
        ammoIcon->SetEnabled(value);
    }
}

}  // namespace Rollshot::UI
