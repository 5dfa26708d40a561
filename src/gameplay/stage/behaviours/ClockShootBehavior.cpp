/*
 * Sweeps a firing direction round and shoots along it while a window is open. Three things run
 * side by side: Update turns _angle every frame, Windows opens and shuts _shootEnabled, and
 * Shooting ticks every fireRate and fires if it finds the window open. They meet only in those two
 * fields, so the hand keeps turning and the beat keeps going while the window is shut. The order
 * in Start decides when the first shot comes.
 */
#include "src/gameplay/stage/behaviours/ClockShootBehavior.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "src/gameplay/combat/ProjectileInfo.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/Units.h"

namespace Rollshot::Stage {

void ClockShootBehavior::DeclareFields(Engine::FieldTable<ClockShootBehavior>& f) {
    f.Field("projectilePrefab", &ClockShootBehavior::projectilePrefab);
    f.Field("fireRate", &ClockShootBehavior::fireRate);
    f.Field("rotationSpeed", &ClockShootBehavior::rotationSpeed);
    f.Field("shootDuration", &ClockShootBehavior::shootDuration);
    f.Field("cooldown", &ClockShootBehavior::cooldown);
    f.Field("startAngle", &ClockShootBehavior::startAngle);
    f.Field("origin", &ClockShootBehavior::origin);
}

void ClockShootBehavior::DeclareInjections(
    Rollshot::Composition::InjectionTable<ClockShootBehavior>& t) {
    t.Field(&ClockShootBehavior::_projectileManager);
}

void ClockShootBehavior::Start() {
    _transform = &GetTransform();
    // The shooting routine starts first and finds the window still shut, so the first shot
    // comes one fireRate after start.
    StartRoutine(Shooting());
    StartRoutine(Windows());
    // Setting the angle last is early enough, because Shooting's first pass can't fire and so
    // doesn't read it.
    _angle = startAngle;
}

void ClockShootBehavior::Update() {
    // Wraps at a full turn: 358 plus 5 gives 3. With a negative speed fmod keeps the sign, so the
    // angle runs between -360 and 0, which cos and sin handle equally well. The default of 5 makes
    // 300 degrees a second at 60 frames a second.
    _angle = std::fmod(_angle + rotationSpeed, 360.0f);
}

// The beat isn't restarted when a window opens, so the first shot of a window waits for the next
// tick. With the defaults, a window of 2 seconds at 0.1 holds about 20 shots. The loop ends at the
// first tick that finds the component disabled.
Engine::Routine ClockShootBehavior::Shooting() {
    while (IsActiveAndEnabled()) {
        if (_shootEnabled) {
            Shoot();
        }
        co_await Engine::WaitForSeconds{fireRate};
    }
}

// Has no end condition of its own; it alternates the flag for as long as the routine is run.
Engine::Routine ClockShootBehavior::Windows() {
    while (true) {
        _shootEnabled = true;
        co_await Engine::WaitForSeconds{shootDuration};
        _shootEnabled = false;
        co_await Engine::WaitForSeconds{cooldown};
    }
}

void ClockShootBehavior::Shoot() {
    if (!_projectileManager || !projectilePrefab) {
        return;
    }
    // _angle is in degrees, while cos and sin take radians. 0 points along +X and 90 along +Z.
    float a = _angle * Engine::Mathf::Deg2Rad;
    Combat::ProjectileInfo info;
    info.Prefab = projectilePrefab;
    info.Origin = (origin ? *origin : GetTransform()).Position();
    info.Direction = {std::cos(a), 0.0f, std::sin(a)};
    info.AttackPower = 1;
    info.PassThroughCount = 0;
    info.TeamData = Combat::TeamData::Enemy;
    info.Owner = &Combat::RootOf(GetSceneObject());
    _projectileManager->Create(info);
}

}  // namespace Rollshot::Stage
