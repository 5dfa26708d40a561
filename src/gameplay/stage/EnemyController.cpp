#include "src/gameplay/stage/EnemyController.h"

#include "engine/core/SceneObject.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/WeaponHolderController.h"
#include "src/gameplay/stage/EnemyData.h"

namespace Rollshot::Stage {

void EnemyController::Initialize(const EnemyInfo& enemyInfo) {
    _enemyData = enemyInfo.EnemyData;
    _hp = enemyInfo.Hp;
    _maxHp = enemyInfo.Hp;
}

void EnemyController::ApplyDamage(const std::any& parameters) {
    const Rollshot::Combat::DamageInfo& damage =
        Rollshot::Combat::DamageInfo::FromParameters(parameters);
    _hp -= damage.DamagePoints;
    OnDamaged.Raise();
    _onHpChanged.Raise();
    if (_hp <= 0) {
        // Listeners before death still see the killing hit's health; those after see 0.
        OnBeforeDead.Raise();
        _hp = 0;
        OnAfterDead.Raise();
    }
}

float EnemyController::AttackPower() const {
    return _enemyData ? _enemyData->BaseAttackPower() : 0.0f;
}

Rollshot::Combat::WeaponController* EnemyController::Weapon() const {
    auto* holder = GetComponentInChildren<Rollshot::Combat::WeaponHolderController>(true);
    return holder ? holder->WeaponController() : nullptr;
}

}  // namespace Rollshot::Stage
