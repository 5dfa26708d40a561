#pragma once

#include "engine/core/Reflection.h"
#include "src/gameplay/stage/PickUpCommand.h"
#include "src/gameplay/stage/PickUpData.h"

namespace Rollshot::Stage {

// Which command rewards which pick-up.
struct PickUpCommandInfo {
    const Rollshot::Stage::PickUpData* pickUpData = nullptr;
    Rollshot::Stage::PickUpCommand* pickUpCommand = nullptr;

    const Rollshot::Stage::PickUpData* PickUpData() const { return pickUpData; }
    Rollshot::Stage::PickUpCommand* PickUpCommand() const { return pickUpCommand; }

    static void DeclareFields(Engine::FieldTable<PickUpCommandInfo>& f) {
        f.Field("PickUpData", &PickUpCommandInfo::pickUpData);
        f.Field("PickUpCommand", &PickUpCommandInfo::pickUpCommand);
    }
};

}  // namespace Rollshot::Stage
