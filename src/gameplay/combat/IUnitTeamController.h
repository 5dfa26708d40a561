#pragma once

#include "src/gameplay/combat/TeamData.h"

namespace Rollshot::Combat {

// The side of a unit; looked up on the root of the unit's hierarchy.
class IUnitTeamController {
public:
    virtual ~IUnitTeamController() = default;
    virtual Rollshot::Combat::TeamData TeamData() const = 0;
};

}  // namespace Rollshot::Combat
