#pragma once

#include "src/gameplay/combat/TeamData.h"

namespace Gameplay {

// The side of a unit; looked up on the root of the unit's hierarchy.
class IUnitTeamController {
public:
    virtual ~IUnitTeamController() = default;
    virtual Gameplay::TeamData TeamData() const = 0;
};

}  // namespace Gameplay
