#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "src/gameplay/combat/IncrementalProgressionData.h"

namespace Rollshot::Stage {

class StageData;

// Every stage of the game: the tutorial at index 0, then the regular stages in a cycle, and how
// much tougher enemies get from one stage to the next.
class StageConfigData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<StageConfigData>& f);

    // The tutorial for 0; for n >= 1 the regular stage (n - 1) mod count.
    const StageData& GetStage(int stageIndex) const;
    // What enemies gain in health at `level`: the growth formula at level - 1.
    float GetEnemyHealthIncrement(int level) const;

    const std::vector<const StageData*>& Stages() const { return stages; }
    const StageData* TutorialStage() const { return tutorialStage; }

private:
    std::vector<const StageData*> stages;
    Rollshot::Combat::IncrementalProgressionData enemyHealthMultiplier;
    const StageData* tutorialStage = nullptr;
};

}  // namespace Rollshot::Stage
