#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CollisionMatrix.h"
#include "src/toolbox/CollectionPools.h"

namespace Engine {
class Collider;
class SceneObject;
}  // namespace Engine

namespace Rollshot::Combat {

class IUnitAttack;
class IUnitHp;

// The one place where hits are decided. Attackers register their collider; once per frame the
// pass asks the physics which colliders overlap each attacker, keeps the opponents that can be
// hit, applies all hits of the frame and remembers which contacts already hit so that a lasting
// contact hits once.
class DamageCollisionManager : public Engine::Component {
public:
    static constexpr int ResultCapacity = 512;

    // One accepted hit of the frame.
    struct CollisionInfo {
        Engine::SceneObject* Origin = nullptr;       // the attacker's root
        Engine::SceneObject* Destination = nullptr;  // the opponent's root
        IUnitHp* DestinationUnitHp = nullptr;        // none for walls and other units without hp
        IUnitAttack* OriginUnitAttack = nullptr;
    };

    static void DeclareFields(Engine::FieldTable<DamageCollisionManager>& f);

    DamageCollisionManager();

    // No check for duplicates: a body registered twice is walked twice. A body whose unit has no
    // team is refused with "a unit needs to be part of a team".
    void Register(Engine::Collider& body);
    // Skipped from now on, dropped from the list at the end of the next pass.
    void Unregister(Engine::Collider& body);

    // The layers whose colliders can be hit.
    Engine::LayerMask LayerMasks() const { return _layerMask; }
    void SetLayerMasks(Engine::LayerMask mask) { _layerMask = mask; }
    // Registered bodies, counting repeats and bodies whose removal is pending.
    int BodyCount() const { return static_cast<int>(_bodies.size()); }
    // The hits accepted in the latest pass, in the order found.
    const std::vector<CollisionInfo>& CollisionInfos() const { return _collisionInfoBuffer; }

    void OnCreate() override;
    // The pass; the engine runs it once per frame.
    void Update() override;

private:
    using ColliderList = Rollshot::Toolbox::CollectionPools::List<Engine::Collider*>;
    using ColliderListHandle = Rollshot::Toolbox::CollectionPools::Handle<ColliderList>;
    using ContactRecord =
        Rollshot::Toolbox::CollectionPools::Dictionary<Engine::Collider*, ColliderListHandle>;
    using ContactRecordHandle = Rollshot::Toolbox::CollectionPools::Handle<ContactRecord>;

    void CheckForCollision(Engine::Collider& body);
    void ApplyHit();
    void FlushCollisionBuffer();
    static void WriteCollision(ContactRecord& record, Engine::Collider* origin,
                               Engine::Collider* other);
    static bool IsRegistered(const ContactRecordHandle& record, Engine::Collider* origin,
                             Engine::Collider* other);
    bool IsUnregistered(const Engine::Collider* body) const;

    std::vector<std::string> layerMasks;  // authored as layer names, folded into _layerMask
    Engine::LayerMask _layerMask = 0;
    // Weak, so that a body destroyed without being unregistered is dropped instead of read.
    std::vector<Engine::Weak<Engine::Collider>> _bodies;
    std::vector<Engine::Collider*> _unregisteredBodies;
    std::array<Engine::Collider*, ResultCapacity> _results{};
    ContactRecordHandle _registeredCollisions;
    ContactRecordHandle _buffer;
    std::vector<CollisionInfo> _collisionInfoBuffer;
};

}  // namespace Rollshot::Combat
