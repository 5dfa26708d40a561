#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Reflection.h"

namespace Engine {

// A routing target for sources with its own volume, under an optional parent ("Sfx" and "Music"
// under "Master"). A source is heard at its own volume times the volumes of its group and of
// every group above it. Authored as a data asset:
//   {"type": "AudioMixerGroup", "name": "Music", "volume": 0.8, "parent": "@audio/mixer/master"}
// The volume may be changed while the game runs (a settings screen); sources follow at once.
class AudioMixerGroup : public DataAsset {
public:
    AudioMixerGroup() = default;
    explicit AudioMixerGroup(std::string name, const AudioMixerGroup* parent = nullptr,
                             float volume = 1.0f);

    static void DeclareFields(FieldTable<AudioMixerGroup>& f);

    // The authored name, else the last part of the asset path.
    std::string Name() const;
    const AudioMixerGroup* Parent() const { return _parent; }
    // Linear, 0 to 1.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    bool Muted() const { return _muted; }
    void SetMuted(bool muted) { _muted = muted; }
    // This group's volume times its parents' (0 when any of them is muted).
    float EffectiveVolume() const;

    // Refuses parents that lead back to this group.
    void OnFieldsRead(ReadContext& ctx) override;

private:
    std::string _name;
    const AudioMixerGroup* _parent = nullptr;
    float _volume = 1.0f;
    bool _muted = false;
};

}  // namespace Engine
