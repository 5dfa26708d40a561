#pragma once

#include <vector>

namespace Rollshot::Stage {
class RoomController;
}

namespace Rollshot::Composition {

// The stage being played, carried from the home scene into the gameplay scene: it is bound for
// the whole run.
class GameInfo {
public:
    // The room templates of the stage, in order. The list itself never changes, only its items.
    std::vector<Rollshot::Stage::RoomController*> Rooms;
    // -1 until a stage is chosen.
    int SelectedStageIndex = -1;
};

}  // namespace Rollshot::Composition
