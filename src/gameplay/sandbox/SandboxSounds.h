#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Teskor::Audio {
class AudioData;
}

namespace Gameplay {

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
    const Teskor::Audio::AudioData* shot = nullptr;
    const Teskor::Audio::AudioData* roll = nullptr;
    const Teskor::Audio::AudioData* perfectRoll = nullptr;
    const Teskor::Audio::AudioData* heroHit = nullptr;
    const Teskor::Audio::AudioData* enemyHit = nullptr;
    const Teskor::Audio::AudioData* music = nullptr;

    std::vector<Engine::Subscription> _subscriptions;
};

}  // namespace Gameplay
