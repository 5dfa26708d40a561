#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/physics/CollisionMatrix.h"

namespace Engine {
class CapsuleCollider;
class Collider;
class Physics;
class SceneObject;
class SphereCollider;
}  // namespace Engine

namespace Rollshot::Combat {

class IUnitAttack;
class IUnitHp;
class IUnitTeamController;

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
    // One registration. What the pass asks of every attacker each frame — its root, its team,
    // its attack, the shape of its query — is looked up here once, when it is registered, and
    // only looked up again when the root changed or a component went.
    struct Body {
        Engine::Weak<Engine::Collider> collider;
        Engine::Collider* raw = nullptr;
        Engine::SceneObject* root = nullptr;
        std::uint32_t rootVersion = 0;  // the root's components when they were looked up
        IUnitTeamController* team = nullptr;
        IUnitAttack* attack = nullptr;
        Engine::CapsuleCollider* capsule = nullptr;  // a capsule queries a capsule
        Engine::SphereCollider* sphere = nullptr;    // a sphere's bounds need no rotation
        // Its contacts in the previous frame's record and in this frame's.
        std::uint32_t previousBegin = 0, previousEnd = 0;
        std::uint32_t currentBegin = 0, currentEnd = 0;
        bool gone = false;  // its collider was found destroyed by this pass
    };

    static void Describe(Body& body);
    static bool StillDescribed(const Body& body);
    void CheckForCollision(Body& body);
    void ApplyHit();
    void FlushCollisionBuffer();
    void FlushAndRemove();
    bool IsRegistered(const Body& body, const Engine::Collider* other) const;
    bool IsUnregistered(const Engine::Collider* body) const;
    static std::uint64_t PendingBit(const Engine::Collider* body);

    // How many registrations each collider has, so that the rare collider registered twice can
    // share its contacts between its entries. Open addressing over a table that only grows.
    class RegistrationCounts {
    public:
        // The count after the change.
        int Add(const Engine::Collider* collider, int delta);
        int Of(const Engine::Collider* collider) const;

    private:
        struct Slot {
            const Engine::Collider* key = nullptr;
            int count = 0;
        };
        size_t Find(const Engine::Collider* collider) const;
        void Grow();
        std::vector<Slot> _slots;
        size_t _used = 0;
    };

    std::vector<std::string> layerMasks;  // authored as layer names, folded into _layerMask
    Engine::LayerMask _layerMask = 0;
    Engine::Physics* _physics = nullptr;
    // Registration order; a collider may appear more than once.
    std::vector<Body> _bodies;
    std::vector<Engine::Collider*> _unregisteredBodies;
    // A one-word filter over _unregisteredBodies, so that most bodies skip the search.
    std::uint64_t _pendingFilter = 0;
    std::array<Engine::Collider*, ResultCapacity> _results{};
    // The contact records: the colliders each body was in registered contact with, in one flat
    // list per frame, each body's contacts side by side (its range is kept on the body). The
    // previous frame's list is there only after a frame with bodies, as the record would be.
    std::vector<Engine::Collider*> _registeredCollisions;
    std::vector<Engine::Collider*> _buffer;
    bool _hasRegisteredCollisions = false;
    bool _hasBuffer = false;
    RegistrationCounts _registrations;
    int _repeatedColliders = 0;  // colliders registered more than once
    std::vector<CollisionInfo> _collisionInfoBuffer;
};

}  // namespace Rollshot::Combat
