#include "src/audio/MusicConfigData.h"

#include <stdexcept>
#include <string>

namespace Rollshot::Audio {

void MusicConfigData::DeclareFields(Engine::FieldTable<MusicConfigData>& f) {
    f.Field("musicList", &MusicConfigData::musicList);
}

const AudioData* MusicConfigData::GetMusic(int index) const {
    if (musicList.empty()) {
        throw std::out_of_range("MusicConfigData " + AssetPath() + " has no music");
    }
    if (index < 0) {
        throw std::out_of_range("no music for stage index " + std::to_string(index));
    }
    return musicList[static_cast<size_t>(index) % musicList.size()];
}

}  // namespace Rollshot::Audio
