/*
 * Binds tutorial prompts to their content keys and picks out those that belong to one room.
 * TutorialConfigData holds the full list, and PromptsFor filters it by the stage and room index
 * stored in each TutorialData.
 */
#include "src/gameplay/stage/TutorialData.h"

namespace Rollshot::Stage {

void TutorialData::DeclareFields(Engine::FieldTable<TutorialData>& f) {
    f.Field("Title", &TutorialData::_title);
    f.Field("Description", &TutorialData::_description);
    f.Field("DescriptionSprite", &TutorialData::_descriptionSprite);
    f.Field("StageIndex", &TutorialData::_stageIndex);
    f.Field("RoomIndex", &TutorialData::_roomIndex);
}

void TutorialConfigData::DeclareFields(Engine::FieldTable<TutorialConfigData>& f) {
    f.Field("tutorials", &TutorialConfigData::tutorials);
}

// Clears `out` first, so a caller can reuse one vector and gets an empty one when nothing matches.
// Null entries are skipped.
void TutorialConfigData::PromptsFor(int stageIndex, int roomIndex,
                                    std::vector<const TutorialData*>& out) const {
    out.clear();
    for (const TutorialData* tutorial : tutorials) {
        if (tutorial && tutorial->StageIndex() == stageIndex &&
            tutorial->RoomIndex() == roomIndex) {
            out.push_back(tutorial);
        }
    }
}

}  // namespace Rollshot::Stage
