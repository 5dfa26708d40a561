#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Rollshot::Audio {
class AudioData;
}

namespace Rollshot::Sandbox {

class SandboxManager;

// The sandbox's sounds: the hero's shots, rolls and hits, the practice units' hits and the
// music. The real game's unit views will take this over.
class SandboxSounds : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<SandboxSounds>& f);

    void Start() override;
    void OnDestroy() override;

private:
    SandboxManager* sandbox = nullptr;
    const Rollshot::Audio::AudioData* shot = nullptr;
    const Rollshot::Audio::AudioData* roll = nullptr;
    const Rollshot::Audio::AudioData* perfectRoll = nullptr;
    const Rollshot::Audio::AudioData* heroHit = nullptr;
    const Rollshot::Audio::AudioData* enemyHit = nullptr;
    const Rollshot::Audio::AudioData* music = nullptr;

    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Rollshot::Sandbox
