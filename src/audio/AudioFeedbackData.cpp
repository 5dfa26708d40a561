#include "src/audio/AudioFeedbackData.h"

#include "engine/audio/Haptics.h"

namespace Rollshot::Audio {

void AudioFeedbackData::DeclareFields(Engine::FieldTable<AudioFeedbackData>& f) {
    f.Base<AudioData>();
    f.Field("presetType", &AudioFeedbackData::presetType);
}

void AudioFeedbackData::OnPlay() const {
    Engine::Haptics::Instance().Play(presetType);
}

}  // namespace Rollshot::Audio
