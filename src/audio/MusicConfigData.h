#pragma once

#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"
#include "src/audio/AudioData.h"

namespace Rollshot::Audio {

// The music of the stages: "musicList", indexed by stage index and repeating when there are
// more stages than tracks.
class MusicConfigData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<MusicConfigData>& f);

    // musicList[index mod its length]. Throws std::out_of_range for an empty list or a
    // negative index.
    const AudioData* GetMusic(int index) const;
    const std::vector<const AudioData*>& MusicList() const { return musicList; }

private:
    std::vector<const AudioData*> musicList;
};

}  // namespace Rollshot::Audio
