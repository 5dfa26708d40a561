#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "src/composition/InjectionTable.h"

namespace Engine {
class Animator;
enum class AnimatorUpdateMode;
class FabrikSolver;
class Material;
class MeshRenderer;
class Transform;
}  // namespace Engine

namespace Rollshot::Audio {
class AudioData;
class AudioFeedbackData;
}  // namespace Rollshot::Audio
namespace Rollshot::Effects {
class CameraShakeData;
}
namespace Rollshot::Combat {
class HeroController;
class RangeController;
}  // namespace Rollshot::Combat

namespace Rollshot::Stage {

// What the player sees and hears of the hero: its animation parameters, the red flash of a hit
// and the blinking while it cannot be hit, the model turning smoothly when the stick snaps to a
// new direction, footsteps, the roll's sounds and dust, the hands letting go of the weapon during
// a roll, and the attack-range ring. It only listens: nothing here feeds back into the hero.
class HeroViewController : public Engine::Component {
public:
    static void DeclareFields(Engine::FieldTable<HeroViewController>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<HeroViewController>& t);

    // Animator parameters.
    static constexpr const char* SpeedParameter = "Speed";
    static constexpr const char* RollTrigger = "Roll";
    static constexpr const char* RollEndTrigger = "RollEnd";
    static constexpr const char* ShootTrigger = "Shoot";
    static constexpr const char* HitTrigger = "Hit";
    static constexpr const char* DeadParameter = "Dead";
    // The emission the flash returns to, dark enough to read as none.
    static constexpr Engine::Color ResetColor{0.001f, 0.001f, 0.001f, 1};

    const std::vector<Engine::MeshRenderer*>& Renderers() const { return renderers; }
    Engine::Transform* Model() const;
    bool IsBlinking() const { return _blinkRoutine.IsRunning(); }

    void OnCreate() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void FollowWeapon();
    void OnHit();
    void OnDead();
    void OnRevived();
    void SetWeaponVisible(bool visible);
    void OnRollStart();
    void OnRollGroundContact();
    void Flash();
    void SetRenderersVisible(bool visible);
    void SetHandIK(bool enabled);
    void StopMaterialTweens();
    void StopBlink();
    void UpdateModelRotation();
    Engine::Routine Blink();
    Engine::Routine Footsteps();

    Rollshot::Combat::RangeController* _rangeController = nullptr;

    Engine::Animator* animator = nullptr;
    Engine::Color hitColor{1, 0, 0, 1};
    float hitColorDuration = 0.3f;
    std::vector<Engine::MeshRenderer*> renderers;
    Engine::SceneObject* rollingBody = nullptr;
    Engine::SceneObject* model = nullptr;
    float slowBlinkInterval = 0.12f;
    float fastBlinkInterval = 0.05f;
    float slowBlinkNormalizedTime = 0.6f;
    const Rollshot::Effects::CameraShakeData* hitShake = nullptr;
    float smoothRotationDuration = 0.12f;
    Engine::Ease smoothRotationEase = Engine::Ease::OutQuad;
    const Rollshot::Audio::AudioData* walkSfx = nullptr;
    float stepsInterval = 0.3f;
    const Rollshot::Audio::AudioFeedbackData* hitSfx = nullptr;
    const Rollshot::Audio::AudioFeedbackData* deadSfx = nullptr;
    const Rollshot::Audio::AudioFeedbackData* rollSfx = nullptr;
    const Rollshot::Audio::AudioFeedbackData* perfectRollSfx = nullptr;
    Engine::SceneObject* rollGroundVfx = nullptr;
    Engine::FabrikSolver* leftHandIK = nullptr;
    Engine::FabrikSolver* rightHandIK = nullptr;

    std::vector<Engine::Material*> _materials;
    Engine::RoutineHandle _blinkRoutine;
    Engine::RoutineHandle _footstepRoutine;
    Rollshot::Combat::HeroController* _heroController = nullptr;
    Engine::Quat _lastRotation = Engine::Quat::Identity();
    Engine::Quat _lastModelRotation = Engine::Quat::Identity();
    float _waitForNextStep = 0;
    bool _started = false;
    Engine::AnimatorUpdateMode _animatorUpdateMode{};
    std::vector<Engine::Subscription> _subscriptions;
    Engine::Subscription _weaponAttack;
    // Weak: a weapon swapped for another may leave its address to the new one.
    Engine::Weak<Engine::Component> _weapon;
};

}  // namespace Rollshot::Stage
