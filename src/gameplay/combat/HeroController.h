#pragma once

#include <any>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/composition/InjectionTable.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/IUnitTeamController.h"

namespace Engine {
class Collider;
class Rigidbody;
}  // namespace Engine

namespace Rollshot::Input {
class SingleJoystick;
}

namespace Rollshot::Combat {

class DamageCollisionManager;
class HeroAimController;
class HeroInfo;
class UltimateController;
class WeaponController;
class WeaponData;

// The hero: walks the rigid body after the stick, rolls when the stick is flicked to its edge and
// let go (invincible through the roll and a moment after it, with a perfect roll that refills the
// weapon when made inside the reload's window), takes hits with a cooldown and a short time
// without aiming, dies and revives.
class HeroController : public Engine::Component,
                       public IUnitTeamController,
                       public IUnitHp,
                       public IUnitAttack {
public:
    static void DeclareFields(Engine::FieldTable<HeroController>& f);
    static void DeclareInjections(Rollshot::Composition::InjectionTable<HeroController>& t);

    // The stick's length from which letting go rolls.
    static constexpr float RollThreshold = 0.98f;

    Engine::Event<> OnIdle;
    Engine::Event<> OnRollStart;
    Engine::Event<> OnRollGroundContact;
    Engine::Event<> OnRollEnd;
    Engine::Event<> OnWalk;
    Engine::Event<> OnDamaged;
    Engine::Event<> OnDead;
    Engine::Event<> OnRevived;
    Engine::Event<> OnHitCooldownStart;
    Engine::Event<> OnHitCooldownEnd;
    Engine::Event<> OnPerfectRoll;
    // OnHpChanged is the IUnitHp event, below.

    void Initialize(HeroInfo& heroInfo, const WeaponData& weaponData);
    void SpawnAt(Engine::Vec3 position);
    // Halts between rooms: no movement, a full magazine, invulnerable until the next SpawnAt.
    void Stop();
    void Revive();

    // IUnitTeamController
    Rollshot::Combat::TeamData TeamData() const override { return TeamData::Player; }
    // IUnitHp
    Engine::Event<>& OnHpChanged() override { return _onHpChanged; }
    float Hp() const override;
    float MaxHp() const override;
    void ApplyDamage(const std::any& parameters) override;
    bool CanGetHit() const override { return !_isInvincible && _currentHitCooldown <= 0; }
    // IUnitAttack
    bool CanAttack() const override { return _canAttack; }
    void SetCanAttack(bool canAttack) override { _canAttack = canAttack; }
    float AttackPower() const override;
    void NotifyOpponentHit(Engine::SceneObject*) override {}
    Rollshot::Combat::CollisionMode CollisionMode() const override { return CollisionMode::Enter; }

    Rollshot::Combat::HeroInfo* HeroInfo() const { return _heroInfo; }
    Engine::Vec3 CurrentDirection() const { return _currentDirection; }
    float CurrentHitCooldown() const { return _currentHitCooldown; }
    bool IsRolling() const { return _isRolling; }
    float CurrentActionDisableTime() const { return _currentActionDisableTime; }
    float WalkSpeedScale() const { return _walkSpeedScale; }
    bool RollEnabled() const { return _rollEnabled; }
    void SetRollEnabled(bool enabled) { _rollEnabled = enabled; }
    bool PerfectRollEnabled() const { return _perfectRollEnabled; }
    void SetPerfectRollEnabled(bool enabled) { _perfectRollEnabled = enabled; }
    const Rollshot::Combat::WeaponData* WeaponData() const { return _weaponData; }
    Rollshot::Combat::WeaponController* WeaponController() const;
    // The ultimate the perfect roll releases: the authored one, else the first in the hero's
    // hierarchy (null when it has none).
    Rollshot::Combat::UltimateController* UltimateController() const;
    bool IsDead() const { return Hp() <= 0; }
    float AttackRange() const;
    bool HasTarget() const;
    Engine::Vec3 Velocity() const;
    bool IsInvincible() const { return _isInvincible; }
    float CurrentSpeed() const { return _currentSpeed; }

    bool CardinalSnap() const { return _cardinalSnap; }
    void SetCardinalSnap(bool snap) { _cardinalSnap = snap; }
    float RollTime() const { return _rollTime; }
    float HitCooldownTime() const { return _hitCooldownTime; }
    float ActionDisabledTime() const { return _actionDisabledTime; }
    float InvincibilityTimeAfterRoll() const { return invincibilityTimeAfterRoll; }
    HeroAimController* AimController() const { return heroAimController; }
    Engine::Collider* HitCollider() const { return hitCollider; }
    Engine::Rigidbody* Body() const { return body; }

    void Start() override;
    void FixedUpdate() override;

private:
    void OnInputChanged(Engine::Vec2 input);
    void OnInputBeforeRelease();
    void OnInputReleased();
    void ClearRollCoroutines();
    void CompleteRoll();
    void InterruptRoll();
    Engine::Routine Roll();
    Engine::Routine ChangeRollSpeed();
    Engine::Routine ChangeRollInputEnabled();
    Engine::Routine ChangeInvincibleAfterRoll();
    Engine::Routine WaitForHitCooldown();
    Engine::Routine WaitForActionDisabled();
    void StopIfRunning(Engine::RoutineHandle& handle);

    Engine::Event<> _onHpChanged;

    Rollshot::Input::SingleJoystick* _joystick = nullptr;
    DamageCollisionManager* _damageCollisionManager = nullptr;

    Engine::Rigidbody* body = nullptr;
    float walkSpeed = 5;
    bool _cardinalSnap = false;
    Engine::Curve walkSpeedCurve = Engine::Curve::Linear(0, 1, 1, 1);
    float _rollTime = 0.5f;
    float rollSpeed = 10;
    Engine::Curve rollDeceleration = Engine::Curve::Linear(0, 1, 1, 0);
    float normalizedDecelerationTime = 0.5f;
    float normalizedRollInputEnabledTime = 0.5f;
    bool forceReloadOnRoll = false;
    float invincibilityTimeAfterRoll = 0.2f;
    float _hitCooldownTime = 1;
    HeroAimController* heroAimController = nullptr;
    Rollshot::Combat::UltimateController* ultimateController = nullptr;
    Engine::Collider* hitCollider = nullptr;
    float _actionDisabledTime = 0.3f;

    Rollshot::Combat::HeroInfo* _heroInfo = nullptr;
    Engine::Vec3 _currentDirection;
    float _currentHitCooldown = 0;
    bool _isRolling = false;
    float _currentActionDisableTime = 0;
    float _walkSpeedScale = 0;
    bool _rollEnabled = true;
    bool _perfectRollEnabled = true;
    const Rollshot::Combat::WeaponData* _weaponData = nullptr;
    Engine::Vec3 _lastMove;
    Engine::Vec3 _requestedDirection;
    float _currentSpeed = 0;
    Engine::Quat _lastRotation = Engine::Quat::Identity();
    bool _isInvincible = false;
    bool _rollInputEnabled = true;
    Engine::RoutineHandle _rollCoroutine;
    Engine::RoutineHandle _rollSpeedCoroutine;
    Engine::RoutineHandle _rollInputEnabledCoroutine;
    Engine::RoutineHandle _invincibleAfterRollCoroutine;
    bool _perfectRollAllowed = false;
    bool _canAttack = false;

    Engine::Subscription _reloadStarted;
    Engine::Subscription _inputChanged;
    Engine::Subscription _inputBeforeRelease;
    Engine::Subscription _inputReleased;
};

}  // namespace Rollshot::Combat
