#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace Engine {
class MeshRenderer;
}

namespace Rollshot::Stage {

// A unit's hit flash, shared by the hero's and the enemies' views: each renderer's emission set
// to `hitColor`, then eased back to `restColor` over `duration`. Missing renderers are skipped.
void FlashEmission(const std::vector<Engine::MeshRenderer*>& renderers, Engine::Color hitColor,
                   Engine::Color restColor, float duration);
// Ends the renderers' colour tweens where they are.
void StopEmissionTweens(const std::vector<Engine::MeshRenderer*>& renderers);

}  // namespace Rollshot::Stage
