#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Audio {

// A sound as the game asks for it: one or more clips (one picked at random per play), volume
// and pitch with optional random ranges, the mixer group and whether it loops. Anything that
// wants the sound calls Play() or Stop() on the asset. Authored:
//   {"type": "AudioData", "clips": ["@audio/clips/shot"], "Volume": 0.8, "RandomizeVolume":
//    true, "MaxVolume": 1, "Pitch": 1, "RandomizePitch": false, "MaxPitch": 1,
//    "MixerChannel": "@audio/mixer/sfx", "Looped": false}
class AudioData : public Engine::DataAsset {
public:
    static void DeclareFields(Engine::FieldTable<AudioData>& f);

    void Play() const;
    // Stops every looping play of this sound; sounds that do not loop cannot be stopped.
    void Stop() const;

    const std::vector<const Engine::AudioClip*>& Clips() const { return clips; }
    float Volume() const { return _volume; }
    bool RandomizeVolume() const { return _randomizeVolume; }
    float MaxVolume() const { return _maxVolume; }
    float Pitch() const { return _pitch; }
    bool RandomizePitch() const { return _randomizePitch; }
    float MaxPitch() const { return _maxPitch; }
    const Engine::AudioMixerGroup* MixerChannel() const { return _mixerChannel; }
    bool Looped() const { return _looped; }

protected:
    // After the sound has started.
    virtual void OnPlay() const {}

private:
    std::vector<const Engine::AudioClip*> clips;
    float _volume = 1.0f;
    bool _randomizeVolume = false;
    float _maxVolume = 1.0f;
    float _pitch = 1.0f;
    bool _randomizePitch = false;
    float _maxPitch = 1.0f;
    const Engine::AudioMixerGroup* _mixerChannel = nullptr;
    bool _looped = false;
};

}  // namespace Rollshot::Audio
