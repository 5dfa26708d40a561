#include "src/gameplay/combat/DamageCollisionManager.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "src/gameplay/combat/DamageInfo.h"
#include "src/gameplay/combat/IUnitAttack.h"
#include "src/gameplay/combat/IUnitHp.h"
#include "src/gameplay/combat/IUnitTeamController.h"
#include "src/gameplay/combat/Units.h"

namespace Rollshot::Combat {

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

// The first live component of `root` that implements I.
template <typename I>
I* Lookup(const Engine::SceneObject& root) {
    for (const auto& c : root.Components()) {
        if (c->IsDestroyed()) {
            continue;
        }
        if (auto* found = dynamic_cast<I*>(c.get())) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

void DamageCollisionManager::DeclareFields(Engine::FieldTable<DamageCollisionManager>& f) {
    f.Field("layerMasks", &DamageCollisionManager::layerMasks);
}

DamageCollisionManager::DamageCollisionManager() {
    _results.fill(nullptr);
    // Room for a busy frame's contacts and hits from the start, so that a rare busy frame later
    // does not grow them in play.
    _buffer.reserve(ResultCapacity);
    _registeredCollisions.reserve(ResultCapacity);
    _collisionInfoBuffer.reserve(ResultCapacity);
}

void DamageCollisionManager::OnCreate() {
    if (!layerMasks.empty()) {
        Engine::CollisionMatrix::RegisterBuiltInLayers();
        _layerMask = Engine::MaskOfLayers(layerMasks);
    }
}

void DamageCollisionManager::Register(Engine::Collider& body) {
    // Said once, here, and the body stays out: failing every pass instead would stop all damage
    // in the room because of one badly made unit.
    if (!RootOf(body.GetSceneObject()).GetComponent<IUnitTeamController>()) {
        throw std::runtime_error("a unit needs to be part of a team");
    }
    Body& entry = _bodies.emplace_back();
    entry.collider.Reset(&body);
    entry.raw = &body;
    Describe(entry);
    // As many removals can be pending as there are bodies: make that room now, while the list
    // of bodies grows, rather than when a frame happens to pool many projectiles at once.
    if (_unregisteredBodies.capacity() < _bodies.capacity()) {
        _unregisteredBodies.reserve(_bodies.capacity());
    }
    if (_registrations.Add(&body, 1) == 2) {
        ++_repeatedColliders;
    }
}

void DamageCollisionManager::Unregister(Engine::Collider& body) {
    if (!IsUnregistered(&body)) {
        _unregisteredBodies.push_back(&body);
        _pendingFilter |= PendingBit(&body);
    }
}

std::uint64_t DamageCollisionManager::PendingBit(const Engine::Collider* body) {
    auto bits = reinterpret_cast<std::uintptr_t>(body);
    return std::uint64_t{1} << ((bits >> 4 ^ bits >> 10) & 63);
}

bool DamageCollisionManager::IsUnregistered(const Engine::Collider* body) const {
    if ((_pendingFilter & PendingBit(body)) == 0) {
        return false;
    }
    return std::find(_unregisteredBodies.begin(), _unregisteredBodies.end(), body) !=
           _unregisteredBodies.end();
}

void DamageCollisionManager::Describe(Body& body) {
    Engine::SceneObject& root = RootOf(body.raw->GetSceneObject());
    body.root = &root;
    body.rootVersion = root.ComponentVersion();
    body.team = Lookup<IUnitTeamController>(root);
    body.attack = Lookup<IUnitAttack>(root);
    body.capsule = dynamic_cast<Engine::CapsuleCollider*>(body.raw);
    body.sphere = dynamic_cast<Engine::SphereCollider*>(body.raw);
}

// Whether what Describe found still holds: the same root, whose components have not changed
// since. A unit that lacked a team or an attack is looked at again, in case it has one now.
bool DamageCollisionManager::StillDescribed(const Body& body) {
    return body.team && body.attack && body.root == &RootOf(body.raw->GetSceneObject()) &&
           body.root->ComponentVersion() == body.rootVersion;
}

void DamageCollisionManager::Update() {
    _collisionInfoBuffer.clear();
    if (!_physics) {
        _physics = &Engine::Physics::Instance();
    }
    {
        SyncOnce sync(*_physics);
        for (size_t i = _bodies.size(); i-- > 0;) {
            Body& body = _bodies[i];
            body.currentBegin = body.currentEnd = 0;
            Engine::Collider* collider = body.collider.Get();
            if (!collider) {
                body.gone = true;
                continue;
            }
            if (IsUnregistered(collider)) {
                continue;
            }
            if (!_hasBuffer) {
                _hasBuffer = true;
                _buffer.clear();
            }
            CheckForCollision(body);
        }
    }
    ApplyHit();
    FlushAndRemove();
}

void DamageCollisionManager::CheckForCollision(Body& body) {
    if (!StillDescribed(body)) {
        Describe(body);
    }
    if (!body.team) {
        throw std::runtime_error("a unit needs to be part of a team");
    }
    const TeamData attackerTeam = body.team->TeamData();
    IUnitAttack* attack = body.attack;
    if (!attack || !attack->CanAttack()) {
        return;
    }
    Engine::SceneObject& attacker = *body.root;

    std::span<Engine::Collider*> results(_results);
    const Engine::SceneObject& object = body.raw->GetSceneObject();
    const Engine::Transform& transform = object.GetTransform();
    // A collider on its unit's root (every projectile) is placed by its local pose alone.
    const bool onRoot = &object == body.root;
    const Engine::Vec3 position = onRoot ? transform.LocalPosition() : transform.Position();
    int count;
    if (Engine::CapsuleCollider* capsule = body.capsule) {
        // Upright along the world's vertical, the centre offset taken as it is.
        Engine::Vec3 middle = position + capsule->Center();
        Engine::Vec3 half{0.0f, capsule->Height() * 0.5f, 0.0f};
        count = _physics->OverlapCapsule(middle + half, middle - half, capsule->Radius(), results,
                                         _layerMask);
    } else {
        float radius;
        if (Engine::SphereCollider* sphere = body.sphere) {
            // A sphere's world box is a cube of its scaled radius, however it is turned.
            Engine::Vec3 s = onRoot ? transform.LocalScale() : transform.LossyScale();
            float r = sphere->Radius() * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
            radius = Engine::Vec3{r, r, r}.Magnitude();
        } else {
            radius = body.raw->Bounds().extents.Magnitude();
        }
        count = _physics->OverlapSphere(position, radius, results, _layerMask);
    }
    if (count <= 0) {
        return;
    }

    const bool enterMode = attack->CollisionMode() == CollisionMode::Enter;
    const auto begin = static_cast<std::uint32_t>(_buffer.size());
    for (int i = 0; i < count; ++i) {
        Engine::Collider* other = _results[static_cast<size_t>(i)];
        if (enterMode && IsRegistered(body, other)) {
            _buffer.push_back(other);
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
            _buffer.push_back(other);
        }
    }
    body.currentBegin = begin;
    body.currentEnd = static_cast<std::uint32_t>(_buffer.size());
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

// This frame's record becomes the previous one (after a frame without bodies there is none).
void DamageCollisionManager::FlushCollisionBuffer() {
    _hasRegisteredCollisions = _hasBuffer;
    std::swap(_registeredCollisions, _buffer);
    _buffer.clear();
    _hasBuffer = false;
}

// The flush, then the removals: the first entry of every unregistered collider and every entry
// whose collider is gone leave the list, in one walk that keeps the order of the rest and moves
// each body's record range along.
void DamageCollisionManager::FlushAndRemove() {
    FlushCollisionBuffer();
    const bool keepRanges = _hasRegisteredCollisions;
    const bool removing = !_unregisteredBodies.empty();
    size_t kept = 0;
    for (size_t i = 0; i < _bodies.size(); ++i) {
        Body& body = _bodies[i];
        body.previousBegin = keepRanges ? body.currentBegin : 0;
        body.previousEnd = keepRanges ? body.currentEnd : 0;
        bool remove = body.gone;
        if (!remove && removing && IsUnregistered(body.raw)) {
            // Its first occurrence only: the pending entry is used up.
            *std::find(_unregisteredBodies.begin(), _unregisteredBodies.end(), body.raw) = nullptr;
            remove = true;
        }
        if (remove) {
            if (_registrations.Add(body.raw, -1) == 1) {
                --_repeatedColliders;
            }
            continue;
        }
        if (kept != i) {
            _bodies[kept] = std::move(body);
        }
        ++kept;
    }
    _bodies.erase(_bodies.begin() + static_cast<std::ptrdiff_t>(kept), _bodies.end());
    _unregisteredBodies.clear();
    _pendingFilter = 0;
}

bool DamageCollisionManager::IsRegistered(const Body& body, const Engine::Collider* other) const {
    if (!_hasRegisteredCollisions) {
        return false;
    }
    auto contains = [this, other](const Body& b) {
        auto first = _registeredCollisions.begin() + b.previousBegin;
        auto last = _registeredCollisions.begin() + b.previousEnd;
        return std::find(first, last, other) != last;
    };
    if (contains(body)) {
        return true;
    }
    // The record is per collider: a collider registered twice shares it between its entries.
    if (_repeatedColliders > 0 && _registrations.Of(body.raw) > 1) {
        for (const Body& b : _bodies) {
            if (b.raw == body.raw && &b != &body && contains(b)) {
                return true;
            }
        }
    }
    return false;
}

// ---- registration counts ------------------------------------------------------------------

size_t DamageCollisionManager::RegistrationCounts::Find(const Engine::Collider* collider) const {
    size_t mask = _slots.size() - 1;
    auto bits = reinterpret_cast<std::uintptr_t>(collider);
    size_t i = (bits >> 4 ^ bits >> 12) & mask;
    while (_slots[i].key != nullptr && _slots[i].key != collider) {
        i = (i + 1) & mask;
    }
    return i;
}

void DamageCollisionManager::RegistrationCounts::Grow() {
    std::vector<Slot> old = std::move(_slots);
    _slots.assign(std::max<size_t>(64, old.size() * 2), Slot{});
    _used = 0;
    for (const Slot& slot : old) {
        if (slot.key) {
            _slots[Find(slot.key)] = slot;
            ++_used;
        }
    }
}

int DamageCollisionManager::RegistrationCounts::Add(const Engine::Collider* collider, int delta) {
    if ((_used + 1) * 2 > _slots.size()) {
        Grow();
    }
    size_t i = Find(collider);
    Slot& slot = _slots[i];
    if (slot.key == nullptr) {
        if (delta <= 0) {
            return 0;
        }
        slot.key = collider;
        ++_used;
    }
    slot.count += delta;
    int count = slot.count;
    if (count <= 0) {
        // Empty the slot and pull the run after it back, so that no search stops short.
        size_t mask = _slots.size() - 1;
        size_t hole = i;
        _slots[hole] = Slot{};
        --_used;
        for (size_t j = (hole + 1) & mask; _slots[j].key != nullptr; j = (j + 1) & mask) {
            auto bits = reinterpret_cast<std::uintptr_t>(_slots[j].key);
            size_t home = (bits >> 4 ^ bits >> 12) & mask;
            // Move it into the hole if the hole lies on its way from home to where it is.
            bool between = hole <= j ? (home <= hole || home > j) : (home <= hole && home > j);
            if (between) {
                _slots[hole] = _slots[j];
                _slots[j] = Slot{};
                hole = j;
            }
        }
    }
    return count;
}

int DamageCollisionManager::RegistrationCounts::Of(const Engine::Collider* collider) const {
    if (_slots.empty()) {
        return 0;
    }
    return _slots[Find(collider)].count;
}

}  // namespace Rollshot::Combat
