#include "src/gameplay/combat/HeroController.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "src/gameplay/combat/DamageCollisionManager.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/HeroAimController.h"
#include "src/gameplay/combat/HeroData.h"
#include "src/gameplay/combat/HeroDetectionController.h"
#include "src/gameplay/combat/HeroInfo.h"
#include "src/gameplay/combat/UltimateController.h"
#include "src/gameplay/combat/WeaponController.h"
#include "src/gameplay/combat/WeaponData.h"
#include "src/input/SingleJoystick.h"
#include "src/toolbox/MathUtils.h"

namespace Rollshot::Combat {

namespace {

bool IsMoving(Engine::Vec3 v) {
    return v.Magnitude() > Engine::Mathf::Epsilon;
}

// The nearest of eight directions 45° apart; a boundary angle goes to the lower direction.
Engine::Vec2 SnapToCardinal(Engine::Vec2 input) {
    constexpr float Pi = Engine::Mathf::Pi;
    float magnitude = input.Magnitude();
    float theta = Rollshot::Toolbox::MathUtils::Mod(std::atan2(input.y, input.x), 2.0f * Pi);
    float a = Pi / 8.0f;
    float s = 0.0f;
    while (theta > a) {
        a += Pi / 4.0f;
        s = a - Pi / 8.0f;
    }
    return {magnitude * std::cos(s), magnitude * std::sin(s)};
}

}  // namespace

void HeroController::DeclareFields(Engine::FieldTable<HeroController>& f) {
    f.Field("body", &HeroController::body);
    // Speeds in metres per second.
    f.Field("walkSpeed", &HeroController::walkSpeed).Min(0).Max(1000);
    f.Field("CardinalSnap", &HeroController::_cardinalSnap);
    f.Field("walkSpeedCurve", &HeroController::walkSpeedCurve).NonEmpty();
    f.Field("RollTime", &HeroController::_rollTime).Above(0).Max(60);
    f.Field("rollSpeed", &HeroController::rollSpeed).Min(0).Max(1000);
    f.Field("rollDeceleration", &HeroController::rollDeceleration).NonEmpty();
    // At 1 the slowing phase would last no time and divide by it.
    f.Field("normalizedDecelerationTime", &HeroController::normalizedDecelerationTime)
        .Min(0)
        .Below(1);
    f.Field("normalizedRollInputEnabledTime", &HeroController::normalizedRollInputEnabledTime)
        .Min(0)
        .Max(1);
    f.Field("forceReloadOnRoll", &HeroController::forceReloadOnRoll);
    f.Field("invincibilityTimeAfterRoll", &HeroController::invincibilityTimeAfterRoll).Min(0);
    // Zero or below lets several hits land in one frame.
    f.Field("HitCooldownTime", &HeroController::_hitCooldownTime);
    f.Field("heroAimController", &HeroController::heroAimController);
    f.Field("ultimateController", &HeroController::ultimateController);
    f.Field("hitCollider", &HeroController::hitCollider);
    f.Field("ActionDisabledTime", &HeroController::_actionDisabledTime).Min(0);
}

void HeroController::DeclareInjections(Rollshot::Composition::InjectionTable<HeroController>& t) {
    t.Field(&HeroController::_joystick);
    t.Field(&HeroController::_damageCollisionManager);
}

// ---- life -----------------------------------------------------------------------------------

void HeroController::Initialize(Rollshot::Combat::HeroInfo& heroInfo,
                                const Rollshot::Combat::WeaponData& weaponData) {
    _heroInfo = &heroInfo;
    heroAimController->ChangeWeapon(weaponData);
    if (Rollshot::Combat::WeaponController* weapon = WeaponController()) {
        _reloadStarted = weapon->OnStartReload.Subscribe([this] { _perfectRollAllowed = true; });
    }
    _weaponData = &weaponData;
    _isInvincible = false;
    _rollInputEnabled = true;
    OnIdle.Raise();
}

void HeroController::Start() {
    _lastRotation = Engine::Quat::Identity();
    if (_joystick) {
        Rollshot::Input::IJoystick& stick = _joystick->Joystick();
        _inputChanged =
            stick.OnInputChanged().Subscribe([this](Engine::Vec2 v) { OnInputChanged(v); });
        _inputBeforeRelease =
            stick.OnInputBeforeRelease().Subscribe([this] { OnInputBeforeRelease(); });
        _inputReleased = stick.OnInputReleased().Subscribe([this] { OnInputReleased(); });
    }
    if (_damageCollisionManager && hitCollider) {
        _damageCollisionManager->Register(*hitCollider);
    }
}

void HeroController::SpawnAt(Engine::Vec3 position) {
    _lastRotation = Engine::Quat::LookRotation(Engine::Vec3::Forward(), Engine::Vec3::Up());
    if (body) {
        body->SetPosition(position);
        body->SetRotation(_lastRotation);
    } else {
        GetTransform().SetPositionAndRotation(position, _lastRotation);
    }
    _isInvincible = false;
}

void HeroController::Stop() {
    _currentDirection = Engine::Vec3::Zero();
    if (Rollshot::Combat::WeaponController* weapon = WeaponController()) {
        weapon->ForceReload();
    }
    _isInvincible = true;
    OnRollEnd.Raise();
}

void HeroController::Revive() {
    _heroInfo->ChangeHp(_heroInfo->HeroData()->BaseHp);
    OnRevived.Raise();
}

// ---- properties -----------------------------------------------------------------------------

float HeroController::Hp() const {
    return _heroInfo ? _heroInfo->Hp() : 0.0f;
}

float HeroController::MaxHp() const {
    return _heroInfo && _heroInfo->HeroData() ? _heroInfo->HeroData()->BaseHp : 0.0f;
}

float HeroController::AttackPower() const {
    return _heroInfo ? _heroInfo->AttackPower() : 0.0f;
}

Rollshot::Combat::WeaponController* HeroController::WeaponController() const {
    return heroAimController ? heroAimController->WeaponController() : nullptr;
}

Rollshot::Combat::UltimateController* HeroController::UltimateController() const {
    if (ultimateController) {
        return ultimateController;
    }
    return GetComponentInChildren<Rollshot::Combat::UltimateController>(true);
}

float HeroController::AttackRange() const {
    return heroAimController ? heroAimController->Radius() : 0.0f;
}

bool HeroController::HasTarget() const {
    return heroAimController && heroAimController->HasTarget();
}

Engine::Vec3 HeroController::Velocity() const {
    return body ? body->Velocity() : Engine::Vec3::Zero();
}

// ---- the stick ------------------------------------------------------------------------------

void HeroController::OnInputChanged(Engine::Vec2 input) {
    if (_cardinalSnap && input.SqrMagnitude() > Engine::Mathf::Epsilon) {
        input = SnapToCardinal(input);
    }
    _requestedDirection = {input.x, 0.0f, input.y};
    if (_isRolling) {
        return;
    }
    _walkSpeedScale = walkSpeedCurve.Evaluate(input.Magnitude());
    _currentDirection = _requestedDirection;
    _currentSpeed = _walkSpeedScale * walkSpeed;
}

void HeroController::OnInputReleased() {
    if (_isRolling) {
        return;
    }
    _currentSpeed = 0;
    _currentDirection = Engine::Vec3::Zero();
    OnIdle.Raise();
}

void HeroController::OnInputBeforeRelease() {
    if (!_rollEnabled || !_rollInputEnabled) {
        return;
    }
    if (_isRolling) {
        InterruptRoll();
    }
    _currentDirection = _requestedDirection;
    if (_joystick &&
        _joystick->Joystick().NormalizedAdjustedPosition().Magnitude() >= RollThreshold) {
        ClearRollCoroutines();
        _rollCoroutine = StartRoutine(Roll());
    }
}

// ---- the roll -------------------------------------------------------------------------------

void HeroController::StopIfRunning(Engine::RoutineHandle& handle) {
    if (handle.IsRunning()) {
        StopRoutine(handle);
    }
    handle = Engine::RoutineHandle();
}

void HeroController::ClearRollCoroutines() {
    StopIfRunning(_rollCoroutine);
    StopIfRunning(_rollSpeedCoroutine);
    StopIfRunning(_rollInputEnabledCoroutine);
    StopIfRunning(_invincibleAfterRollCoroutine);
}

void HeroController::CompleteRoll() {
    _currentSpeed = 0;
    _currentDirection = Engine::Vec3::Zero();
    heroAimController->SetAimEnabled(true);
    _isRolling = false;
    OnRollEnd.Raise();
}

void HeroController::InterruptRoll() {
    ClearRollCoroutines();
    // A roll cut short keeps the after-roll grace of one that ran its time; a new roll started
    // right after stops it again and sets its own invincibility.
    _invincibleAfterRollCoroutine = StartRoutine(ChangeInvincibleAfterRoll());
    CompleteRoll();
}

Engine::Routine HeroController::Roll() {
    _isInvincible = true;
    _isRolling = true;
    heroAimController->SetAimEnabled(false);
    Rollshot::Combat::WeaponController* weapon = WeaponController();
    if (forceReloadOnRoll && weapon) {
        weapon->ForceReload();
    }
    if (_perfectRollEnabled && _perfectRollAllowed) {
        if (weapon && _weaponData) {
            float r = weapon->CurrentReloadTime() / weapon->ReloadTime();
            if (_weaponData->StartPerfectReload <= r && r <= _weaponData->EndPerfectReload) {
                OnPerfectRoll.Raise();
                weapon->ForceReload();
            }
        }
        _perfectRollAllowed = false;
    }
    _rollSpeedCoroutine = StartRoutine(ChangeRollSpeed());
    _rollInputEnabledCoroutine = StartRoutine(ChangeRollInputEnabled());
    OnRollStart.Raise();
    co_await Engine::WaitForSeconds{_rollTime};
    _invincibleAfterRollCoroutine = StartRoutine(ChangeInvincibleAfterRoll());
    CompleteRoll();
}

Engine::Routine HeroController::ChangeRollSpeed() {
    _currentSpeed = rollSpeed;
    const float t0 = _rollTime * normalizedDecelerationTime;
    co_await Engine::WaitForSeconds{t0};
    OnRollGroundContact.Raise();
    const float duration = _rollTime - t0;
    float remaining = duration;
    while (remaining >= 0) {
        _currentSpeed = rollSpeed * rollDeceleration.Evaluate(1.0f - remaining / duration);
        remaining -= Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
}

Engine::Routine HeroController::ChangeRollInputEnabled() {
    _rollInputEnabled = false;
    co_await Engine::WaitForSeconds{_rollTime * normalizedRollInputEnabledTime};
    _rollInputEnabled = true;
}

Engine::Routine HeroController::ChangeInvincibleAfterRoll() {
    _isInvincible = true;
    co_await Engine::WaitForSeconds{invincibilityTimeAfterRoll};
    _isInvincible = false;
}

// ---- hits -----------------------------------------------------------------------------------

void HeroController::ApplyDamage(const std::any& parameters) {
    const DamageInfo& damage = DamageInfo::FromParameters(parameters);
    _heroInfo->ChangeHp(-damage.DamagePoints);
    StartRoutine(WaitForHitCooldown());
    StartRoutine(WaitForActionDisabled());
    OnDamaged.Raise();
    _onHpChanged.Raise();
    if (_heroInfo->Hp() <= 0) {
        _currentSpeed = 0;
        _currentDirection = Engine::Vec3::Zero();
        if (Rollshot::Combat::WeaponController* weapon = WeaponController()) {
            weapon->SetShootEnabled(false);
        }
        OnDead.Raise();
    }
}

Engine::Routine HeroController::WaitForHitCooldown() {
    // Set first, so that listeners of the start see a full cooldown ahead.
    _currentHitCooldown = _hitCooldownTime;
    OnHitCooldownStart.Raise();
    while (_currentHitCooldown > 0) {
        _currentHitCooldown -= Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
    _currentHitCooldown = 0;
    OnHitCooldownEnd.Raise();
}

Engine::Routine HeroController::WaitForActionDisabled() {
    heroAimController->SetAimEnabled(false);
    _currentActionDisableTime = _actionDisabledTime;
    while (_currentActionDisableTime >= 0) {
        _currentActionDisableTime -= Engine::Time::DeltaTime();
        co_await Engine::NextFrame{};
    }
    heroAimController->SetAimEnabled(true);
}

// ---- movement -------------------------------------------------------------------------------

void HeroController::FixedUpdate() {
    const bool moving = IsMoving(_currentDirection);
    const bool wasMoving = IsMoving(_lastMove);
    if (moving) {
        if (!wasMoving) {
            OnWalk.Raise();
        }
        if (body) {
            body->AddForce(_currentDirection * _currentSpeed - body->Velocity(),
                           Engine::ForceMode::VelocityChange);
        }
    } else {
        if (wasMoving) {
            OnIdle.Raise();
        }
        if (body) {
            body->SetVelocity(Engine::Vec3::Zero());
        }
    }
    if (!_currentDirection.IsApproximatelyZero()) {
        _lastRotation = heroAimController && heroAimController->HasTarget()
                            ? heroAimController->LastRotation()
                            : Engine::Quat::LookRotation(_currentDirection, Engine::Vec3::Up());
    }
    if (body) {
        body->MoveRotation(_lastRotation);
    }
    _lastMove = _currentDirection;
}

}  // namespace Rollshot::Combat
