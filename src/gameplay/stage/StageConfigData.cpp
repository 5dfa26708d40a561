/*
 * Resolves a stage index to a configured stage and gives the health growth per level; an index
 * without a stage throws, so callers get a valid reference.
 */
#include "src/gameplay/stage/StageConfigData.h"

#include <stdexcept>
#include <string>

#include "src/gameplay/stage/StageData.h"

namespace Rollshot::Stage {

void StageConfigData::DeclareFields(Engine::FieldTable<StageConfigData>& f) {
    f.Field("stages", &StageConfigData::stages);
    f.Field("enemyHealthMultiplier", &StageConfigData::enemyHealthMultiplier);
    f.Field("tutorialStage", &StageConfigData::tutorialStage);
}

const StageData& StageConfigData::GetStage(int stageIndex) const {
    const StageData* stage = nullptr;
    if (stageIndex == 0) {
        stage = tutorialStage;
    } else if (stageIndex > 0 && !stages.empty()) {
        // With three stages, index 1 gives stages[0], 3 gives stages[2] and 4 wraps round to
        // stages[0].
        stage = stages[static_cast<size_t>((stageIndex - 1) % static_cast<int>(stages.size()))];
    }
    // Reached for a negative index, an empty list or an unset entry, the tutorial included.
    if (!stage) {
        throw std::logic_error("StageConfigData " + AssetPath() + " has no stage for index " +
                               std::to_string(stageIndex));
    }
    return *stage;
}

float StageConfigData::GetEnemyHealthIncrement(int level) const {
    // Level 1 reads the progression at 0.
    return enemyHealthMultiplier.GetValue(static_cast<float>(level - 1));
}

}  // namespace Rollshot::Stage
