/*
 * Registers the audio component and mixer group classes with the class registry.
 */
#include "engine/audio/RegisterAudioTypes.h"

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"

namespace Engine {

void RegisterAudioTypes() {
    ClassRegistry::Register<AudioSource>();
    ClassRegistry::Register<AudioMixerGroup>();
}

}  // namespace Engine
