#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "src/gameplay/stage/IRequirement.h"

namespace Rollshot::Stage {

// A prompt shown when a room of a stage is loaded: a title, a text and a picture. The same
// record says from where on a rule (rolling, say) applies.
class TutorialData : public Engine::DataAsset, public IRequirement {
public:
    static void DeclareFields(Engine::FieldTable<TutorialData>& f);

    const std::string& Title() const { return _title; }
    const std::string& Description() const { return _description; }
    // A sprite name.
    const std::string& DescriptionSprite() const { return _descriptionSprite; }
    int StageIndex() const override { return _stageIndex; }
    int RoomIndex() const override { return _roomIndex; }

private:
    std::string _title;
    std::string _description;
    std::string _descriptionSprite;
    int _stageIndex = 0;
    int _roomIndex = 0;
};

// Every prompt of the game, in the order they are shown.
class TutorialConfigData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<TutorialConfigData>& f);

    const std::vector<const TutorialData*>& Tutorials() const { return tutorials; }
    // The prompts of room `roomIndex` of stage `stageIndex`, in authored order, into `out`.
    void PromptsFor(int stageIndex, int roomIndex, std::vector<const TutorialData*>& out) const;

private:
    std::vector<const TutorialData*> tutorials;
};

}  // namespace Rollshot::Stage
