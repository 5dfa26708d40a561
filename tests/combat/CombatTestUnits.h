#pragma once

// Small units for tests of the damage pass: a side, hit points with an optional cooldown, and an
// attack that records its hits. Each writes what happens to a shared log.

#include <any>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/IUnitTeamController.h"

namespace CombatTest {

using Log = std::vector<std::string>;

class TestTeam : public Engine::Component, public Rollshot::Combat::IUnitTeamController {
public:
    Rollshot::Combat::TeamData team = Rollshot::Combat::TeamData::Enemy;
    Rollshot::Combat::TeamData TeamData() const override { return team; }
    static void DeclareFields(Engine::FieldTable<TestTeam>& f) { f.Field("team", &TestTeam::team); }
};

class TestHp : public Engine::Component, public Rollshot::Combat::IUnitHp {
public:
    float hp = 10;
    float maxHp = 10;
    bool canGetHit = true;
    bool cooldownOnHit = false;  // a hit makes it un-hittable
    Log* log = nullptr;

    Engine::Event<>& OnHpChanged() override { return _changed; }
    float Hp() const override { return hp; }
    float MaxHp() const override { return maxHp; }
    bool CanGetHit() const override { return canGetHit; }
    void ApplyDamage(const std::any& parameters) override {
        const Rollshot::Combat::DamageInfo& info =
            Rollshot::Combat::DamageInfo::FromParameters(parameters);
        hp -= info.DamagePoints;
        if (cooldownOnHit) {
            canGetHit = false;
        }
        if (log) {
            log->push_back("damage " + GetSceneObject().Name() + " " +
                           std::to_string(static_cast<int>(info.DamagePoints)) + " from " +
                           (info.Origin ? info.Origin->Name() : std::string("?")));
        }
        _changed.Raise();
    }

private:
    Engine::Event<> _changed;
};

class TestAttack : public Engine::Component, public Rollshot::Combat::IUnitAttack {
public:
    bool canAttack = true;
    float power = 1;
    Rollshot::Combat::CollisionMode mode = Rollshot::Combat::CollisionMode::Enter;
    bool stopOnHit = false;
    Log* log = nullptr;

    bool CanAttack() const override { return canAttack; }
    void SetCanAttack(bool value) override { canAttack = value; }
    float AttackPower() const override { return power; }
    Rollshot::Combat::CollisionMode CollisionMode() const override { return mode; }
    void NotifyOpponentHit(Engine::SceneObject* unit) override {
        if (log) {
            log->push_back("hit " + GetSceneObject().Name() + " -> " + (unit ? unit->Name() : "?"));
        }
        if (stopOnHit) {
            canAttack = false;
        }
    }
};

}  // namespace CombatTest
