#include "src/gameplay/sandbox/SandboxDummy.h"

#include "engine/core/SceneObject.h"
#include "src/gameplay/combat/DamageInfo.h"

namespace Rollshot::Sandbox {

void SandboxDummy::DeclareFields(Engine::FieldTable<SandboxDummy>& f) {
    f.Field("team", &SandboxDummy::team);
    f.Field("maxHp", &SandboxDummy::maxHp).Above(0);
    f.Field("attackPower", &SandboxDummy::attackPower).Min(0);
    f.Field("faceTarget", &SandboxDummy::faceTarget);
}

void SandboxDummy::OnCreate() {
    _hp = maxHp;
}

void SandboxDummy::ApplyDamage(const std::any& parameters) {
    const Combat::DamageInfo& damage = Combat::DamageInfo::FromParameters(parameters);
    _hp = std::max(0.0f, _hp - damage.DamagePoints);
    _onHpChanged.Raise();
    if (_hp <= 0) {
        OnDead.Raise();
        GetSceneObject().SetActive(false);
    }
}

void SandboxDummy::Update() {
    Engine::SceneObject* target = _target.Get();
    if (!faceTarget || !target) {
        return;
    }
    Engine::Transform& own = GetTransform();
    Engine::Vec3 toTarget = target->GetTransform().Position() - own.Position();
    toTarget.y = 0;
    if (!toTarget.IsApproximatelyZero()) {
        own.SetRotation(Engine::Quat::LookRotation(toTarget, Engine::Vec3::Up()));
    }
}

}  // namespace Rollshot::Sandbox
