#pragma once

#include <vector>

namespace Rollshot::Stage {

class RoomController;

// What the home scene hands to the gameplay scene: the stage chosen and its rooms, in play
// order. Lives for the whole run of the program.
class GameInfo {
public:
    GameInfo() = default;
    GameInfo(const GameInfo&) = delete;
    GameInfo& operator=(const GameInfo&) = delete;

    // Room templates of the stage being played; the list object itself never changes.
    std::vector<const RoomController*>& Rooms() { return _rooms; }
    const std::vector<const RoomController*>& Rooms() const { return _rooms; }

    // -1 until a stage is chosen.
    int SelectedStageIndex() const { return _selectedStageIndex; }
    void SetSelectedStageIndex(int index) { _selectedStageIndex = index; }

private:
    std::vector<const RoomController*> _rooms;
    int _selectedStageIndex = -1;
};

}  // namespace Rollshot::Stage
