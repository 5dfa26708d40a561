#pragma once

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Audio {
class AudioData;
}
namespace Rollshot::Effects {
class VfxController;
}

namespace Rollshot::Stage {

class PickUpController;

// Something an enemy can drop: its template, and the sound and effect of its collection. Each
// kind of reward derives from it.
class PickUpData : public Engine::DataAsset {
public:
    ~PickUpData() override = 0;

    static void DeclareFields(Engine::FieldTable<PickUpData>& f);

    const PickUpController* Prefab() const { return _prefab; }
    const Rollshot::Audio::AudioData* PickUpSfx() const { return _pickUpSfx; }
    const Rollshot::Effects::VfxController* PickUpVfx() const { return _pickUpVfx; }
    // The collect effect moves with the hero.
    bool VfxFollowHero() const { return _vfxFollowHero; }

private:
    const PickUpController* _prefab = nullptr;
    const Rollshot::Audio::AudioData* _pickUpSfx = nullptr;
    const Rollshot::Effects::VfxController* _pickUpVfx = nullptr;
    bool _vfxFollowHero = false;
};

inline PickUpData::~PickUpData() = default;

}  // namespace Rollshot::Stage
