#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace Engine {
class Animator;
class Material;
class MeshRenderer;
}  // namespace Engine

namespace Rollshot::Audio {
class AudioData;
}
namespace Rollshot::Effects {
class CameraShakeData;
}

namespace Rollshot::Stage {

// What the player sees and hears of an enemy: its walk animation, and on a hit a red flash, a
// wobble of its scale, a sound and a camera shake, at most once per feedback cooldown so that a
// stream of arrows does not turn into a strobe; on death a heavier shake and its sound.
class EnemyViewController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<EnemyViewController>& f);

    static constexpr const char* SpeedParameter = "Speed";
    // The emission a flash returns to.
    static constexpr Engine::Color ResetColor{0.001f, 0.001f, 0.001f, 1};

    const std::vector<Engine::MeshRenderer*>& Renderers() const { return renderers; }
    float Cooldown() const { return _cooldown; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

private:
    void OnHit();
    void OnDead();
    void Flash();
    void StopMaterialTweens();

    Engine::Color hitColor{1, 0, 0, 1};
    float hitColorDuration = 0.3f;
    float cooldownBeforeFeedback = 0.2f;
    float shakeScaleStrength = 0.5f;
    std::vector<Engine::MeshRenderer*> renderers;
    Engine::Animator* animator = nullptr;
    Engine::SceneObject* shakeScaleTarget = nullptr;
    const Rollshot::Effects::CameraShakeData* hitShake = nullptr;
    const Rollshot::Effects::CameraShakeData* deathShake = nullptr;
    const Rollshot::Audio::AudioData* deadAudioData = nullptr;
    const Rollshot::Audio::AudioData* hitAudioData = nullptr;

    float _cooldown = 0;
    std::vector<Engine::Material*> _materials;
    Engine::Vec3 _lastPos;
    Engine::Subscription _damaged;
    Engine::Subscription _beforeDead;
};

}  // namespace Rollshot::Stage
