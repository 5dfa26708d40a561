#pragma once

namespace Engine {

// Makes the audio classes known to content ("AudioSource", "AudioMixerGroup").
void RegisterAudioTypes();

}  // namespace Engine
