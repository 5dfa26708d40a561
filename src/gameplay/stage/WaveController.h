#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Stage {

// One wave of a room: the spawn points below it, and how far it must thin out before the next
// wave comes.
class WaveController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<WaveController>& f);

    // The next wave starts once at most this fraction of this wave's size is alive.
    float MinimumBeforeNextWave() const { return _minimumBeforeNextWave; }

private:
    float _minimumBeforeNextWave = 0;
};

}  // namespace Rollshot::Stage
