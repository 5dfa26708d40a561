#pragma once

#include <any>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/IUnitTarget.h"
#include "src/gameplay/combat/IUnitTeamController.h"

namespace Rollshot::Sandbox {

// A practice unit: a side, hit points, an attack power for the weapon it may hold, and the unit
// it pursues, which it turns to face when asked to. It switches itself off when its hit points
// are gone.
class SandboxDummy : public Engine::Component,
                     public Combat::IUnitTeamController,
                     public Combat::IUnitHp,
                     public Combat::IUnitAttack,
                     public Combat::IUnitTarget {
public:
    static void DeclareFields(Engine::FieldTable<SandboxDummy>& f);

    Engine::Event<> OnDead;

    Rollshot::Combat::TeamData TeamData() const override { return team; }

    Engine::Event<>& OnHpChanged() override { return _onHpChanged; }
    float Hp() const override { return _hp; }
    float MaxHp() const override { return maxHp; }
    void ApplyDamage(const std::any& parameters) override;
    bool CanGetHit() const override { return true; }

    bool CanAttack() const override { return _canAttack; }
    void SetCanAttack(bool canAttack) override { _canAttack = canAttack; }
    float AttackPower() const override { return attackPower; }
    void NotifyOpponentHit(Engine::SceneObject*) override {}
    Rollshot::Combat::CollisionMode CollisionMode() const override {
        return Combat::CollisionMode::Enter;
    }

    Engine::SceneObject* Target() const override { return _target.Get(); }
    void SetTarget(Engine::SceneObject* target) override { _target.Reset(target); }

    bool IsDead() const { return _hp <= 0; }

    void OnCreate() override;
    void Update() override;

private:
    Rollshot::Combat::TeamData team = Rollshot::Combat::TeamData::Enemy;
    float maxHp = 10;
    float attackPower = 1;
    bool faceTarget = false;

    float _hp = 0;
    bool _canAttack = true;
    Engine::Weak<Engine::SceneObject> _target;
    Engine::Event<> _onHpChanged;
};

}  // namespace Rollshot::Sandbox
