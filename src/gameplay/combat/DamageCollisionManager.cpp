#include "src/gameplay/combat/DamageCollisionManager.h"

#include <algorithm>
#include <span>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/IUnitTeamController.h"
#include "src/gameplay/combat/Units.h"

namespace Rollshot::Combat {

using Rollshot::Toolbox::DictionaryPool;
using Rollshot::Toolbox::ListPool;

namespace {

// The queries of one pass see the world as it was when the pass began: nothing the pass does
// moves a collider, so the transforms are synced once instead of before every query.
class SyncOnce {
public:
    explicit SyncOnce(Engine::Physics& physics)
        : _physics(physics), _previous(physics.AutoSyncTransforms()) {
        if (_previous) {
            _physics.SyncTransforms();
        }
        _physics.SetAutoSyncTransforms(false);
    }
    ~SyncOnce() { _physics.SetAutoSyncTransforms(_previous); }
    SyncOnce(const SyncOnce&) = delete;
    SyncOnce& operator=(const SyncOnce&) = delete;

private:
    Engine::Physics& _physics;
    bool _previous;
};

}  // namespace

void DamageCollisionManager::DeclareFields(Engine::FieldTable<DamageCollisionManager>& f) {
    f.Field("layerMasks", &DamageCollisionManager::layerMasks);
}

DamageCollisionManager::DamageCollisionManager() {
    _results.fill(nullptr);
}

void DamageCollisionManager::OnCreate() {
    if (!layerMasks.empty()) {
        _layerMask = Engine::MaskOfLayers(layerMasks);
    }
}

void DamageCollisionManager::Register(Engine::Collider& body) {
    // Said once, here, and the body stays out: failing every pass instead would stop all damage
    // in the room because of one badly made unit.
    if (!RootOf(body.GetSceneObject()).GetComponent<IUnitTeamController>()) {
        throw std::runtime_error("a unit needs to be part of a team");
    }
    _bodies.push_back(&body);
}

void DamageCollisionManager::Unregister(Engine::Collider& body) {
    if (!IsUnregistered(&body)) {
        _unregisteredBodies.push_back(&body);
    }
}

bool DamageCollisionManager::IsUnregistered(const Engine::Collider* body) const {
    return std::find(_unregisteredBodies.begin(), _unregisteredBodies.end(), body) !=
           _unregisteredBodies.end();
}

void DamageCollisionManager::Update() {
    _collisionInfoBuffer.clear();
    {
        SyncOnce sync(Engine::Physics::Instance());
        for (size_t i = _bodies.size(); i-- > 0;) {
            Engine::Collider* body = _bodies[i].Get();
            if (!body || IsUnregistered(body)) {
                continue;
            }
            if (!_buffer) {
                _buffer = DictionaryPool::Get<Engine::Collider*, ColliderListHandle>();
            }
            CheckForCollision(*body);
        }
    }
    ApplyHit();
    FlushCollisionBuffer();
    for (Engine::Collider* body : _unregisteredBodies) {
        auto it = std::find_if(_bodies.begin(), _bodies.end(),
                               [body](const auto& weak) { return weak.Get() == body; });
        if (it != _bodies.end()) {
            _bodies.erase(it);
        }
    }
    std::erase_if(_bodies, [](const auto& weak) { return !weak.Get(); });
    _unregisteredBodies.clear();
}

void DamageCollisionManager::CheckForCollision(Engine::Collider& body) {
    Engine::SceneObject& attacker = RootOf(body.GetSceneObject());
    auto* team = attacker.GetComponent<IUnitTeamController>();
    if (!team) {
        throw std::runtime_error("a unit needs to be part of a team");
    }
    const TeamData attackerTeam = team->TeamData();
    auto* attack = attacker.GetComponent<IUnitAttack>();
    if (!attack || !attack->CanAttack()) {
        return;
    }

    Engine::Physics& physics = Engine::Physics::Instance();
    std::span<Engine::Collider*> results(_results);
    const Engine::Vec3 position = body.GetTransform().Position();
    int count;
    if (auto* capsule = dynamic_cast<Engine::CapsuleCollider*>(&body)) {
        // Upright along the world's vertical, the centre offset taken as it is.
        Engine::Vec3 middle = position + capsule->Center();
        Engine::Vec3 half{0.0f, capsule->Height() * 0.5f, 0.0f};
        count = physics.OverlapCapsule(middle + half, middle - half, capsule->Radius(), results,
                                       _layerMask);
    } else {
        float radius = body.Bounds().extents.Magnitude();
        count = physics.OverlapSphere(position, radius, results, _layerMask);
    }
    if (count <= 0) {
        return;
    }

    const bool enterMode = attack->CollisionMode() == CollisionMode::Enter;
    for (int i = 0; i < count; ++i) {
        Engine::Collider* other = _results[static_cast<size_t>(i)];
        if (enterMode && IsRegistered(_registeredCollisions, &body, other)) {
            WriteCollision(*_buffer, &body, other);
            continue;
        }
        Engine::SceneObject& opponent = RootOf(other->GetSceneObject());
        if (&opponent == &attacker) {
            continue;
        }
        if (auto* otherTeam = opponent.GetComponent<IUnitTeamController>();
            otherTeam && otherTeam->TeamData() == attackerTeam) {
            continue;
        }
        auto* hp = opponent.GetComponent<IUnitHp>();
        if (hp && (hp->Hp() <= 0 || !hp->CanGetHit())) {
            continue;
        }
        _collisionInfoBuffer.push_back(CollisionInfo{&attacker, &opponent, hp, attack});
        if (enterMode) {
            WriteCollision(*_buffer, &body, other);
        }
    }
}

void DamageCollisionManager::ApplyHit() {
    for (size_t i = 0; i < _collisionInfoBuffer.size(); ++i) {
        const CollisionInfo entry = _collisionInfoBuffer[i];
        const DamageInfo damage{entry.Origin, entry.OriginUnitAttack->AttackPower()};
        if (entry.DestinationUnitHp) {
            // An earlier hit of this frame may have killed the unit or started its cooldown.
            if (entry.DestinationUnitHp->Hp() <= 0 || !entry.DestinationUnitHp->CanGetHit()) {
                continue;
            }
            entry.DestinationUnitHp->ApplyDamage(std::any(&damage));
        }
        entry.OriginUnitAttack->NotifyOpponentHit(entry.Destination);
    }
}

void DamageCollisionManager::FlushCollisionBuffer() {
    // Giving the old record back gives its lists back with it.
    _registeredCollisions = std::move(_buffer);
    _buffer = ContactRecordHandle();
}

void DamageCollisionManager::WriteCollision(ContactRecord& record, Engine::Collider* origin,
                                            Engine::Collider* other) {
    auto it = record.find(origin);
    if (it == record.end()) {
        it = record.emplace(origin, ListPool::Get<Engine::Collider*>()).first;
    }
    it->second->push_back(other);
}

bool DamageCollisionManager::IsRegistered(const ContactRecordHandle& record,
                                          Engine::Collider* origin, Engine::Collider* other) {
    if (!record) {
        return false;
    }
    auto it = record->find(origin);
    if (it == record->end()) {
        return false;
    }
    const ColliderList& list = *it->second;
    return std::find(list.begin(), list.end(), other) != list.end();
}

}  // namespace Rollshot::Combat
