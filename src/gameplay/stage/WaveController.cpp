/*
 * Binds a wave's single content field, its thinning threshold, to its key.
 */
#include "src/gameplay/stage/WaveController.h"

namespace Rollshot::Stage {

void WaveController::DeclareFields(Engine::FieldTable<WaveController>& f) {
    f.Field("MinimumBeforeNextWave", &WaveController::_minimumBeforeNextWave);
}

}  // namespace Rollshot::Stage
