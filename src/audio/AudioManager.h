#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "src/audio/AudioController.h"
#include "src/audio/AudioData.h"
#include "src/toolbox/GenericPool.h"

namespace Rollshot::Audio {

// Plays every sound of the game through pooled AudioControllers, and keeps the controllers of
// looping sounds so that Stop can end them. Created on first use on its own object
// ("AudioManager"), which survives scene loads with its controllers.
class AudioManager : public Engine::Component {
public:
    // The live manager, created when there is none.
    static AudioManager& Instance();

    void Play(const AudioData& audioData);
    // Stops every controller playing `audioData` in a loop; they return to the pool on their
    // next frame. Sounds that do not loop are not tracked, so this does nothing for them.
    void Stop(const AudioData& audioData);

    void OnDestroy() override;

    // Controllers idle in the pool and handed out.
    size_t PooledCount() const { return _pool ? _pool->PooledCount() : 0; }
    size_t InUseCount() const { return _pool ? _pool->UnpooledCount() : 0; }
    // Controllers playing `audioData` in a loop.
    size_t LoopedCount(const AudioData& audioData) const;

private:
    void Initialize();
    void OnAudioComplete(AudioController& audioController);

    std::unique_ptr<Toolbox::GenericPool<AudioController*>> _pool;
    std::unordered_map<const AudioData*, std::vector<AudioController*>> _loopedAudio;
    std::vector<Engine::Subscription> _completeSubscriptions;  // one per controller ever made
    AudioController* _audioControllerPrefab = nullptr;

    static Engine::Weak<AudioManager> _instance;
};

}  // namespace Rollshot::Audio
