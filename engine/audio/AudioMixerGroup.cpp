/*
 * Computes how loud a mixer group is by walking up its chain of parents. Groups hold plain
 * pointers to their parents and cache no result, so a volume or mute changed anywhere above shows
 * in the next EffectiveVolume call. The chain is checked for circles once the fields are read.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>

namespace Engine {

AudioMixerGroup::AudioMixerGroup(std::string name, const AudioMixerGroup* parent, float volume)
    : _name(std::move(name)), _parent(parent) {
    SetVolume(volume);
}

void AudioMixerGroup::DeclareFields(FieldTable<AudioMixerGroup>& f) {
    f.Field("name", &AudioMixerGroup::_name);
    f.Field("parent", &AudioMixerGroup::_parent);
    f.Field("volume", &AudioMixerGroup::_volume).Min(0).Max(1);
    f.Field("muted", &AudioMixerGroup::_muted);
}

void AudioMixerGroup::OnFieldsRead(ReadContext& ctx) {
    ReadContext::PathScope scope(ctx, "parent");
    std::string chain = Name();
    int steps = 0;
    for (const AudioMixerGroup* g = _parent; g; g = g->_parent) {
        chain += " > " + g->Name();
        if (g == this) {
            ctx.Fail("the groups form a circle: " + chain);
        }
        // A circle further up that does not include this group never meets the test above; the
        // step limit ends the walk.
        if (++steps > 64) {
            ctx.Fail("more than 64 groups above this one");
        }
    }
}

std::string AudioMixerGroup::Name() const {
    if (!_name.empty()) {
        return _name;
    }
    const std::string& path = AssetPath();
    size_t slash = path.rfind('/');
    // "audio/mixer/master" gives "master"; a path without a slash is used whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void AudioMixerGroup::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixerGroup::EffectiveVolume() const {
    float volume = 1.0f;
    // Authored parents could form a circle; no real mixer is this deep.
    int depth = 0;
    for (const AudioMixerGroup* g = this; g && depth < 32; g = g->_parent, ++depth) {
        if (g->_muted) {
            return 0.0f;
        }
        // A group at 0.8 under a parent at 0.5 comes out at 0.4.
        volume *= std::clamp(g->_volume, 0.0f, 1.0f);
    }
    return volume;
}

}  // namespace Engine
