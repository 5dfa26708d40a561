#include "src/gameplay/sandbox/SandboxSounds.h"

#include "engine/core/Runtime.h"
#include "src/audio/AudioData.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/sandbox/SandboxDummy.h"
#include "src/gameplay/sandbox/SandboxManager.h"

namespace Rollshot::Sandbox {

void SandboxSounds::DeclareFields(Engine::FieldTable<SandboxSounds>& f) {
    f.Field("sandbox", &SandboxSounds::sandbox);
    f.Field("shot", &SandboxSounds::shot);
    f.Field("roll", &SandboxSounds::roll);
    f.Field("perfectRoll", &SandboxSounds::perfectRoll);
    f.Field("heroHit", &SandboxSounds::heroHit);
    f.Field("enemyHit", &SandboxSounds::enemyHit);
    f.Field("music", &SandboxSounds::music);
}

void SandboxSounds::Start() {
    auto play = [](const Rollshot::Audio::AudioData* sound) {
        return [sound] {
            if (sound) {
                sound->Play();
            }
        };
    };
    if (Combat::HeroController* hero = sandbox ? sandbox->HeroController() : nullptr) {
        _subscriptions.push_back(hero->OnRollStart.Subscribe(play(roll)));
        _subscriptions.push_back(hero->OnPerfectRoll.Subscribe(play(perfectRoll)));
        _subscriptions.push_back(hero->OnDamaged.Subscribe(play(heroHit)));
        if (Combat::WeaponController* weapon = hero->WeaponController()) {
            _subscriptions.push_back(weapon->OnAttack.Subscribe(play(shot)));
        }
    }
    std::vector<SandboxDummy*> dummies;
    for (const auto& root : Engine::Runtime::Instance().ActiveScene().Roots()) {
        root->GetComponentsInChildren(dummies);
    }
    for (SandboxDummy* dummy : dummies) {
        _subscriptions.push_back(dummy->OnHpChanged().Subscribe(play(enemyHit)));
    }
    if (music) {
        music->Play();
    }
}

void SandboxSounds::OnDestroy() {
    if (music) {
        music->Stop();
    }
    _subscriptions.clear();
}

}  // namespace Rollshot::Sandbox
