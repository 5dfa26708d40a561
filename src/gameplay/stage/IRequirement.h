#pragma once

namespace Rollshot::Stage {

// The first stage and room from which something applies.
class IRequirement {
public:
    virtual ~IRequirement() = default;
    virtual int StageIndex() const = 0;
    virtual int RoomIndex() const = 0;

    // Met from the requirement's room of its stage on, and in every later stage.
    static bool IsMet(const IRequirement& requirement, int stageIndex, int roomIndex) {
        if (stageIndex != requirement.StageIndex()) {
            return stageIndex > requirement.StageIndex();
        }
        return roomIndex >= requirement.RoomIndex();
    }
};

}  // namespace Rollshot::Stage
