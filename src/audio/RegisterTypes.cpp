#include "src/audio/RegisterTypes.h"

#include "engine/audio/RegisterAudioTypes.h"
#include "src/audio/AudioButton.h"
#include "src/audio/AudioController.h"
#include "src/audio/AudioData.h"
#include "src/audio/AudioFeedbackData.h"
#include "src/audio/AudioManager.h"
#include "src/audio/MusicConfigData.h"

namespace Rollshot::Audio {

void RegisterTypes() {
    Engine::RegisterAudioTypes();
    Engine::ClassRegistry::Register<AudioData>();
    Engine::ClassRegistry::Register<AudioFeedbackData>();
    Engine::ClassRegistry::Register<MusicConfigData>();
    Engine::ClassRegistry::Register<AudioController>();
    Engine::ClassRegistry::Register<AudioManager>();
    Engine::ClassRegistry::Register<AudioButton>();
}

}  // namespace Rollshot::Audio
