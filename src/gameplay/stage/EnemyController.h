#pragma once

#include <any>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/IUnitTarget.h"
#include "src/gameplay/combat/IUnitTeamController.h"
#include "src/gameplay/stage/EnemyCreateInfo.h"

namespace Rollshot::Combat {
class WeaponController;
}

namespace Rollshot::Stage {

class EnemyData;

// The root of every enemy: its health, the hero it pursues and its attack gate, and its side in
// the damage pass. Movement and attacks belong to the behaviour components of its template; they
// reach the unit, its target and its weapon through here.
class EnemyController : public Engine::Component,
                        public Rollshot::Combat::IUnitTeamController,
                        public Rollshot::Combat::IUnitHp,
                        public Rollshot::Combat::IUnitTarget,
                        public Rollshot::Combat::IUnitAttack {
public:
    Engine::Event<> OnDamaged;
    Engine::Event<> OnAfterDead;
    Engine::Event<> OnBeforeDead;
    // OnHpChanged is the IUnitHp event, below.

    void Initialize(const EnemyInfo& enemyInfo);

    // IUnitTeamController
    Rollshot::Combat::TeamData TeamData() const override {
        return Rollshot::Combat::TeamData::Enemy;
    }
    // IUnitHp
    Engine::Event<>& OnHpChanged() override { return _onHpChanged; }
    float Hp() const override { return _hp; }
    float MaxHp() const override { return _maxHp; }
    // Takes a DamageInfo; anything else throws std::bad_any_cast.
    void ApplyDamage(const std::any& parameters) override;
    bool CanGetHit() const override { return true; }
    // IUnitTarget
    Engine::SceneObject* Target() const override { return _target.Get(); }
    void SetTarget(Engine::SceneObject* target) override { _target.Reset(target); }
    // IUnitAttack
    bool CanAttack() const override { return _canAttack; }
    void SetCanAttack(bool canAttack) override { _canAttack = canAttack; }
    float AttackPower() const override;
    void NotifyOpponentHit(Engine::SceneObject*) override {}
    Rollshot::Combat::CollisionMode CollisionMode() const override {
        return Rollshot::Combat::CollisionMode::Enter;
    }

    const Rollshot::Stage::EnemyData* EnemyData() const { return _enemyData; }
    // The weapon its weapon holder carries, if it has one.
    Rollshot::Combat::WeaponController* Weapon() const;

private:
    Engine::Event<> _onHpChanged;
    float _hp = 0;
    float _maxHp = 0;
    Engine::Weak<Engine::SceneObject> _target;
    const Rollshot::Stage::EnemyData* _enemyData = nullptr;
    bool _canAttack = true;
};

}  // namespace Rollshot::Stage
