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
    } else if (!stages.empty()) {
        int count = static_cast<int>(stages.size());
        int index = (stageIndex - 1) % count;
        // A negative index would be "none chosen"; wrap it rather than read outside the list.
        stage = stages[static_cast<size_t>(index < 0 ? index + count : index)];
    }
    if (!stage) {
        throw std::logic_error("StageConfigData " + AssetPath() + " has no stage for index " +
                               std::to_string(stageIndex));
    }
    return *stage;
}

float StageConfigData::GetEnemyHealthIncrement(int level) const {
    return enemyHealthMultiplier.GetValue(static_cast<float>(level - 1));
}

}  // namespace Rollshot::Stage
