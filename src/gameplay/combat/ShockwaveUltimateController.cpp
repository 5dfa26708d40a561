#include "src/gameplay/combat/ShockwaveUltimateController.h"

#include <memory>
#include <utility>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "src/audio/AudioData.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/HeroController.h"
#include "src/gameplay/combat/IEnemyRoster.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/combat/ShockwaveVfxController.h"
#include "src/gameplay/effects/CameraShakeData.h"
#include "src/gameplay/effects/VfxManager.h"
#include "src/toolbox/CollectionPools.h"

namespace Rollshot::Combat {

namespace {

using Rollshot::Toolbox::CollectionPools;
using LifeHandle = std::weak_ptr<const Engine::Detail::LifeToken>;

}  // namespace

void ShockwaveUltimateController::DeclareFields(
    Engine::FieldTable<ShockwaveUltimateController>& f) {
    f.Field("vfxPrefab", &ShockwaveUltimateController::vfxPrefab);
    // Units a second the ring grows by.
    f.Field("speed", &ShockwaveUltimateController::speed).Min(0).Max(1000);
    f.Field("duration", &ShockwaveUltimateController::duration).Min(0).Max(60);
    f.Field("cameraShakeData", &ShockwaveUltimateController::cameraShakeData);
    f.Field("shockwaveSfx", &ShockwaveUltimateController::shockwaveSfx);
    f.Field("damageMultiplier", &ShockwaveUltimateController::damageMultiplier).Min(0);
}

void ShockwaveUltimateController::DeclareInjections(
    Rollshot::Composition::InjectionTable<ShockwaveUltimateController>& t) {
    t.Field(&ShockwaveUltimateController::_vfxManager);
    t.Field(&ShockwaveUltimateController::_enemyManager);
    t.Field(&ShockwaveUltimateController::_heroController);
    t.Field(&ShockwaveUltimateController::_projectileManager);
}

void ShockwaveUltimateController::OnRun() {
    StartRoutine(Shoot());
}

Engine::Routine ShockwaveUltimateController::Shoot() {
    if (cameraShakeData) {
        cameraShakeData->Shake();
    }
    if (shockwaveSfx) {
        shockwaveSfx->Play();
    }
    // The wave stays where it was released, wherever the hero goes.
    const Engine::Vec3 source = Owner().Position();
    if (vfxPrefab && _vfxManager) {
        _vfxManager->Create(*vfxPrefab, source).Setup(duration, duration * speed);
    }

    // Enemies already struck, each with its life token: an enemy that died during the wave may
    // leave its address to a new one, and the token tells the two apart.
    auto enemiesHit = CollectionPools::GetDictionary<const Engine::Component*, LifeHandle>();
    float time = 0;
    while (time < duration) {
        const float radius = time * speed;
        if (_enemyManager && _heroController) {
            DamageInfo damage;
            damage.DamagePoints = _heroController->AttackPower() * damageMultiplier;
            damage.Origin = &_heroController->GetSceneObject();
            auto enemies = CollectionPools::GetList<Engine::Component*>();
            _enemyManager->CopyActiveEnemies(*enemies);
            for (Engine::Component* enemy : *enemies) {
                if (enemy->IsDestroyed() ||
                    Engine::Vec3::Distance(enemy->GetTransform().Position(), source) >= radius) {
                    continue;
                }
                auto [entry, added] = enemiesHit->try_emplace(enemy, enemy->LifeToken());
                if (!added) {
                    if (!entry->second.expired()) {
                        continue;
                    }
                    entry->second = enemy->LifeToken();
                }
                if (auto* unit = dynamic_cast<IUnitHp*>(enemy)) {
                    unit->ApplyDamage(&std::as_const(damage));
                }
            }
        }
        if (_projectileManager) {
            // A struck shot stops at once, so only shots still flying can be struck: that keeps
            // each to one strike, also when its pool hands the same instance out again as a new
            // shot during the wave.
            auto projectiles = CollectionPools::GetList<ProjectileController*>(
                _projectileManager->ActiveProjectiles());
            for (ProjectileController* projectile : *projectiles) {
                if (projectile->IsActive() && projectile->TeamData() != TeamData::Player &&
                    Engine::Vec3::Distance(projectile->GetTransform().Position(), source) <
                        radius) {
                    projectile->ForceImpact();
                }
            }
        }
        co_await Engine::NextFrame{};
        time += Engine::Time::DeltaTime();
    }
}

}  // namespace Rollshot::Combat
