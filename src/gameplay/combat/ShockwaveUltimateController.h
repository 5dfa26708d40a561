#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "src/composition/InjectionTable.h"
#include "src/gameplay/combat/UltimateController.h"

namespace Rollshot::Audio {
class AudioData;
}
namespace Rollshot::Effects {
class CameraShakeData;
class VfxManager;
}  // namespace Rollshot::Effects

namespace Rollshot::Combat {

class HeroController;
class IEnemyRoster;
class ProjectileManager;
class ShockwaveVfxController;

// A ring that grows from where the hero stood at `speed` units a second for `duration` seconds:
// each enemy it reaches takes one hit of the hero's attack power times `damageMultiplier`, and
// each enemy projectile it reaches stops with its impact. The hero's own shots are left alone.
class ShockwaveUltimateController : public UltimateController {
public:
    static void DeclareFields(Engine::FieldTable<ShockwaveUltimateController>& f);
    static void DeclareInjections(
        Rollshot::Composition::InjectionTable<ShockwaveUltimateController>& t);

    float Speed() const { return speed; }
    float Duration() const { return duration; }
    float DamageMultiplier() const { return damageMultiplier; }

protected:
    void OnRun() override;

private:
    Engine::Routine Shoot();

    Rollshot::Effects::VfxManager* _vfxManager = nullptr;
    IEnemyRoster* _enemyManager = nullptr;
    HeroController* _heroController = nullptr;
    ProjectileManager* _projectileManager = nullptr;

    const ShockwaveVfxController* vfxPrefab = nullptr;
    float speed = 10;
    float duration = 1;
    const Rollshot::Effects::CameraShakeData* cameraShakeData = nullptr;
    const Rollshot::Audio::AudioData* shockwaveSfx = nullptr;
    float damageMultiplier = 1;
};

}  // namespace Rollshot::Combat
