#include "src/audio/AudioData.h"

#include "src/audio/AudioManager.h"

namespace Rollshot::Audio {

void AudioData::DeclareFields(Engine::FieldTable<AudioData>& f) {
    f.Field("clips", &AudioData::clips);
    f.Field("Volume", &AudioData::_volume);
    f.Field("RandomizeVolume", &AudioData::_randomizeVolume);
    f.Field("MaxVolume", &AudioData::_maxVolume);
    f.Field("Pitch", &AudioData::_pitch);
    f.Field("RandomizePitch", &AudioData::_randomizePitch);
    f.Field("MaxPitch", &AudioData::_maxPitch);
    f.Field("MixerChannel", &AudioData::_mixerChannel);
    f.Field("Looped", &AudioData::_looped);
}

void AudioData::Play() const {
    AudioManager::Instance().Play(*this);
    OnPlay();
}

void AudioData::Stop() const {
    AudioManager::Instance().Stop(*this);
}

}  // namespace Rollshot::Audio
