#include "src/gameplay/stage/PickUpCommand.h"

#include "src/audio/AudioData.h"
#include "src/gameplay/stage/PickUpData.h"

namespace Rollshot::Stage {

void PickUpCommand::PickUp(const PickUpData& pickUpData) {
    if (const Rollshot::Audio::AudioData* sound = pickUpData.PickUpSfx()) {
        sound->Play();
    }
    OnPickUp(pickUpData);
}

}  // namespace Rollshot::Stage
