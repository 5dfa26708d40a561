#include "src/gameplay/stage/PickUpData.h"

#include "src/audio/AudioData.h"
#include "src/gameplay/effects/VfxController.h"
#include "src/gameplay/stage/PickUpController.h"

namespace Rollshot::Stage {

void PickUpData::DeclareFields(Engine::FieldTable<PickUpData>& f) {
    f.Field("Prefab", &PickUpData::_prefab);
    f.Field("PickUpSfx", &PickUpData::_pickUpSfx);
    f.Field("PickUpVfx", &PickUpData::_pickUpVfx);
    f.Field("VfxFollowHero", &PickUpData::_vfxFollowHero);
}

}  // namespace Rollshot::Stage
