/*
 * Keeps a world of bodies in step with the scene's enabled colliders and reports back what the
 * world finds. Add creates or revives a collider's body, Bind gives it its role under a rigidbody,
 * and Remove parks or destroys it. Simulate pushes changed transforms into the bodies, steps the
 * world, writes rigid body poses back and then delivers trigger events. Queries sync first, then
 * turn the bodies found into colliders. The values last synced are kept on each collider, so
 * unchanged ones cost a comparison and no body update.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace Engine {

namespace {
Collider* ColliderOf(PhysicsBody* body) {
    return body ? static_cast<Collider*>(body->UserData()) : nullptr;
}

// How many transform writes the engine has counted so far, or 0 when it does not count them (then
// every query syncs every collider).
template <typename T = Transform>
std::uint64_t TransformWrites() {
    if constexpr (requires { T::ChangeCount(); }) {
        return static_cast<std::uint64_t>(T::ChangeCount());
    } else {
        return 0;
    }
}

bool Usable(const Collider* collider) {
    return collider != nullptr && !collider->IsDestroyed() &&
           !collider->GetSceneObject().IsDestroyed();
}
}  // namespace

void RegisterPhysicsComponents() {
    ClassRegistry::Register<Rigidbody>();
    ClassRegistry::Register<SphereCollider>();
    ClassRegistry::Register<CapsuleCollider>();
    ClassRegistry::Register<BoxCollider>();
}

Physics::Physics() {
    CollisionMatrix::RegisterBuiltInLayers();
    // With no current runtime nothing is subscribed, and Simulate runs only when it is called
    // directly.
    if (Runtime* runtime = Runtime::CurrentOrNull()) {
        _step = runtime->PhysicsStep.Subscribe([this](float dt) { Simulate(dt); });
    }
}

Physics::~Physics() {
    // Colliders that are still enabled lose their bodies with the world.
    for (Collider* c : _colliders) {
        c->_body = nullptr;
        c->_rigidbody = nullptr;
        c->_physics = nullptr;
        c->_tracked = false;
    }
    for (Rigidbody* r : _rigidbodies) {
        r->_main = nullptr;
        r->_physics = nullptr;
    }
}

Physics& Physics::Instance() {
    return Runtime::Instance().Service<Physics>();
}

void Physics::SetCollisionMatrix(const CollisionMatrix& matrix) {
    _world.SetMatrix(matrix);
    // Pairs are filtered when they form: put every body through the filter again.
    for (Collider* c : _colliders) {
        // SetEnabled ignores an unchanged value, so the body has to go off and on again. Going on
        // reads the new mask in PhysicsBody::AddToWorld; going off also drops a pending move.
        c->_body->SetEnabled(false);
        c->_body->SetEnabled(true);
    }
}

Rigidbody* Physics::OwnerOf(const Collider& collider) const {
    // The search starts at the collider's own object and climbs, so the nearest rigidbody wins.
    // One that is not registered with this Physics is passed over and the climb goes on.
    for (const SceneObject* o = &collider.GetSceneObject(); o; o = o->Parent()) {
        for (const auto& component : o->Components()) {
            auto* body = dynamic_cast<Rigidbody*>(component.get());
            if (body && body->_physics == this) {
                return body;
            }
        }
    }
    return nullptr;
}

// Records the transform as already known to the body, so the next Sync does not push the same
// values again.
void Physics::MarkSynced(Collider& c) {
    const Transform& t = c.GetTransform();
    c._syncedPosition = t.Position();
    c._syncedRotation = t.Rotation();
    c._syncedScale = t.LossyScale();
    c._syncedLayer = c.GetSceneObject().Layer();
}

void Physics::Add(Collider& c) {
    if (c._physics == this) {
        return;
    }
    const Transform& t = c.GetTransform();
    // A parked body is brought up to date while still disabled, so the setters do not take it out
    // of the world and put it back one by one. Its old velocities are cleared, or a body that was
    // moving when parked would carry on. Bind below settles the type and the query-only state.
    if (c._parked && c._parkedIn == this) {
        PhysicsBody* body = c._parked;
        c._parked = nullptr;
        c._parkedIn = nullptr;
        body->SetShape(c.LocalShape(), t.LossyScale());
        body->SetLayer(c.GetSceneObject().Layer());
        body->SetTrigger(c.IsTrigger());
        body->SetPose(t.Position(), t.Rotation());
        body->SetVelocity({});
        body->SetAngularVelocity({});
        body->SetEnabled(true);
        c._body = body;
    } else {
        // A body parked in another Physics belongs to that one's world and cannot be used here.
        DestroyParked(c);
        BodyDesc desc;
        desc.shape = c.LocalShape();
        desc.scale = t.LossyScale();
        desc.position = t.Position();
        desc.rotation = t.Rotation();
        desc.layer = c.GetSceneObject().Layer();
        desc.isTrigger = c.IsTrigger();
        desc.queryOnly = c.IsQueryOnly();
        desc.userData = &c;
        c._body = _world.CreateBody(desc);
    }
    c._physics = this;
    MarkSynced(c);
    _colliders.push_back(&c);
    Bind(c);
}

// Gives the collider its part: the main body of the rigidbody on its object, a body carried by a
// rigidbody above it, or a static body.
void Physics::Bind(Collider& c) {
    Rigidbody* owner = OwnerOf(c);
    // A main collider that changes owner gives up its place first; otherwise Simulate would go on
    // moving the old owner's object with this body.
    if (c._rigidbody && c._rigidbody != owner && c._rigidbody->_main == &c) {
        c._rigidbody->_main = nullptr;
    }
    c._rigidbody = owner;
    PhysicsBody& body = *c._body;
    // What a rigid body carries is simulated with it.
    body.SetQueryOnly(c.IsQueryOnly() && owner == nullptr);
    // The colliders of one rigid body do not touch each other.
    body.SetGroup(owner ? owner->_group : 0);
    bool sameObject = owner && &owner->GetSceneObject() == &c.GetSceneObject();
    // Track picks its list from the body's query-only flag, so it has to follow SetQueryOnly.
    Track(c);
    // The first collider bound on the rigidbody's own object becomes its main body. With a sphere
    // and a box on that object and a box on a child, bound in that order, the sphere is simulated
    // and the two boxes are kinematic followers.
    if (sameObject && (owner->_main == nullptr || owner->_main == &c)) {
        owner->_main = &c;
        owner->ApplyTo(body);
        return;
    }
    // A follower is posed from its transform by Sync. Gravity and the rotation lock are reset
    // because the body may have been a main body before.
    body.SetType(owner ? BodyType::Kinematic : BodyType::Static);
    body.SetUseGravity(false);
    body.SetRotationLock(RotationLock::None);
}

void Physics::Track(Collider& c) {
    bool queryOnly = c._body->IsQueryOnly();
    if (c._tracked && c._trackedQueryOnly == queryOnly) {
        return;
    }
    Untrack(c);
    std::vector<Collider*>& list = queryOnly ? _queryOnly : _simulated;
    // The stored index lets Untrack remove the collider without a search.
    c._trackIndex = list.size();
    list.push_back(&c);
    c._tracked = true;
    c._trackedQueryOnly = queryOnly;
}

// The sync lists keep no order: the last entry fills the gap.
void Physics::Untrack(Collider& c) {
    if (!c._tracked) {
        return;
    }
    std::vector<Collider*>& list = c._trackedQueryOnly ? _queryOnly : _simulated;
    Collider* last = list.back();
    // Removing B from [A, B, C] moves C to index 1. If the collider is itself the last entry,
    // these writes change nothing and the pop removes it.
    list[c._trackIndex] = last;
    last->_trackIndex = c._trackIndex;
    list.pop_back();
    c._tracked = false;
}

void Physics::DestroyParked(Collider& c) {
    if (c._parked) {
        // The body goes back to the world that created it, which may belong to another Physics.
        c._parkedIn->_world.DestroyBody(c._parked);
        c._parked = nullptr;
        c._parkedIn = nullptr;
    }
}

void Physics::Remove(Collider& c, bool keepBody) {
    if (c._physics != this) {
        return;
    }
    // Read before the fields are cleared, as the handover below still needs it.
    Rigidbody* owner = c._rigidbody;
    if (keepBody) {
        c._body->SetEnabled(false);
        c._parked = c._body;
        c._parkedIn = this;
    } else {
        _world.DestroyBody(c._body);
    }
    c._body = nullptr;
    c._rigidbody = nullptr;
    c._physics = nullptr;
    // Pooled colliders come and go at the end of the list: look there first.
    if (auto it = std::find(_colliders.rbegin(), _colliders.rend(), &c); it != _colliders.rend()) {
        // A reverse iterator's base is one element further on, so next(it).base() is the collider
        // itself. Erasing, rather than swapping with the last entry, keeps the order in which
        // colliders were enabled.
        _colliders.erase(std::next(it).base());
    }
    Untrack(c);
    if (owner && owner->_main == &c) {
        // Cleared first, because Bind takes a new main body only when there is none. If no other
        // collider sits on the rigidbody's object, it stays without one and Simulate skips it.
        owner->_main = nullptr;
        // Another collider of the same object takes over.
        for (Collider* other : _colliders) {
            if (other->_rigidbody == owner &&
                &other->GetSceneObject() == &owner->GetSceneObject()) {
                Bind(*other);
                break;
            }
        }
    }
}

void Physics::ShapeChanged(Collider& c) {
    if (c._physics == this) {
        c._body->SetShape(c.LocalShape(), c.GetTransform().LossyScale());
        c._body->SetTrigger(c.IsTrigger());
        // The same rule as in Bind: a collider carried by a rigidbody is simulated even if it asks
        // to be query-only. Track then moves it to the other list if the answer changed.
        c._body->SetQueryOnly(c.IsQueryOnly() && c._rigidbody == nullptr);
        Track(c);
    }
}

void Physics::Add(Rigidbody& r) {
    if (r._physics == this) {
        return;
    }
    // Set before the loop, since OwnerOf accepts only rigidbodies registered here.
    r._physics = this;
    // Numbers start at 1, because Bind uses 0 for colliders without a rigidbody.
    r._group = _nextGroup++;
    _rigidbodies.push_back(&r);
    // Looks at colliders that already have an owner too: the new rigidbody may sit nearer to them
    // than the present one.
    for (Collider* c : _colliders) {
        if (OwnerOf(*c) == &r) {
            Bind(*c);
        }
    }
}

void Physics::Remove(Rigidbody& r) {
    if (r._physics != this) {
        return;
    }
    // Cleared before the rebinding, so that OwnerOf passes over this rigidbody and finds the next
    // one above, or none.
    r._physics = nullptr;
    r._main = nullptr;
    std::erase(_rigidbodies, &r);
    for (Collider* c : _colliders) {
        if (c->_rigidbody == &r) {
            Bind(*c);
        }
    }
}

// Pushes just the values that differ from the last sync. This matters beyond cost: a new scale can
// rebuild the shape, a new layer takes the body out of the world and back, and SetPose discards a
// pending move.
void Physics::Sync(Collider& c) {
    const Transform& t = c.GetTransform();
    PhysicsBody& body = *c._body;
    Vec3 scale = t.LossyScale();
    if (scale != c._syncedScale) {
        c._syncedScale = scale;
        body.SetShape(c.LocalShape(), scale);
    }
    int layer = c.GetSceneObject().Layer();
    if (layer != c._syncedLayer) {
        c._syncedLayer = layer;
        body.SetLayer(layer);
    }
    Vec3 position = t.Position();
    Quat rotation = t.Rotation();
    if (position != c._syncedPosition || rotation != c._syncedRotation) {
        c._syncedPosition = position;
        c._syncedRotation = rotation;
        body.SetPose(position, rotation);
    }
}

void Physics::SyncTransforms() {
    for (Collider* c : _simulated) {
        Sync(*c);
    }
    _syncedWrites = TransformWrites();
    // Query-only colliders were not moved here; the flag makes the next query that can see them do
    // it.
    _probesStale = true;
}

// A query-only collider's pose waits for a query that can see it, but its layer counts from the
// next step, so that the queries know which layers hold query-only bodies.
void Physics::SyncQueryOnlyLayers() {
    for (Collider* c : _queryOnly) {
        if (int layer = c->GetSceneObject().Layer(); layer != c->_syncedLayer) {
            c->_syncedLayer = layer;
            c->_body->SetLayer(layer);
        }
    }
}

void Physics::SyncQueryOnly(LayerMask mask) {
    // A query whose mask meets no query-only body leaves the stale flag as it is, so the work
    // waits for one that does.
    if ((mask & _world.QueryOnlyLayers()) == 0) {
        return;
    }
    if (_autoSync) {
        std::uint64_t writes = TransformWrites();
        // A count of 0 may mean that writes are not counted, so it is treated as changed. With
        // auto sync off, these poses go stale only through SyncTransforms, which Simulate also
        // calls.
        if (writes == 0 || writes != _probeSyncedWrites) {
            _probesStale = true;
        }
    }
    if (!_probesStale) {
        return;
    }
    for (Collider* c : _queryOnly) {
        Sync(*c);
    }
    _probeSyncedWrites = TransformWrites();
    _probesStale = false;
}

void Physics::SyncBeforeQuery() {
    if (!_autoSync) {
        return;
    }
    std::uint64_t writes = TransformWrites();
    // If the last sync saw 120 writes and the game then moves one object, 121 differs and the
    // bodies are synced. A second query at 121 skips the pass.
    if (writes == 0 || writes != _syncedWrites) {
        SyncTransforms();
    }
}

void Physics::Simulate(float dt) {
    // Runs before the step, so that moves and layer changes made by the game since the last step
    // count in it.
    SyncQueryOnlyLayers();
    SyncTransforms();
    _world.Step(dt);
    // Rigid bodies move their objects; what they carry follows.
    for (Rigidbody* r : _rigidbodies) {
        Collider* main = r->_main;
        // A rigidbody with no collider on its own object has no main body, and its transform is
        // left alone.
        if (main == nullptr || main->_body == nullptr) {
            continue;
        }
        Transform& t = r->GetTransform();
        t.SetPosition(main->_body->Position());
        t.SetRotation(main->_body->Rotation());
        // The transform now holds the body's own pose. Without this mark the sync below would take
        // it for a move by the game and call SetPose on the body.
        MarkSynced(*main);
    }
    // Brings the carried colliders to where their rigidbodies have just moved, before any callback
    // runs.
    SyncTransforms();

    // Callbacks run game code. The pair is copied and the list is indexed afresh each round, so a
    // list that changes meanwhile leaves no stale iterator or reference.
    for (size_t i = 0; i < _world.TriggerEnters().size(); ++i) {
        BodyPair pair = _world.TriggerEnters()[i];
        Collider* a = ColliderOf(pair.a);
        Collider* b = ColliderOf(pair.b);
        // Checked for each pair, because an earlier callback may have destroyed one of the
        // colliders.
        if (Usable(a) && Usable(b)) {
            Deliver(*a, *b, true);
        }
    }
    for (size_t i = 0; i < _world.TriggerExits().size(); ++i) {
        BodyPair pair = _world.TriggerExits()[i];
        Collider* a = ColliderOf(pair.a);
        Collider* b = ColliderOf(pair.b);
        if (Usable(a) && Usable(b)) {
            Deliver(*a, *b, false);
        }
    }
}

void Physics::Deliver(Collider& self, Collider& other, bool enter) {
    // Both sides hear of it: the components of each collider's object, and of the rigidbody's
    // object when the collider is carried by one.
    Collider* sides[2][2] = {{&self, &other}, {&other, &self}};
    for (auto& side : sides) {
        Collider& me = *side[0];
        Collider& them = *side[1];
        // Checked again for the second side: if the first side's callbacks disabled either
        // collider, the second side is not told.
        if (!me.IsActiveAndEnabled() || !them.IsActiveAndEnabled()) {
            return;
        }
        Rigidbody* carrier = me._rigidbody;
        SceneObject& object = me.GetSceneObject();
        DeliverTo(object, them, enter);
        // When the rigidbody shares the collider's object, the call above has already reached its
        // components, and a second one would deliver the event twice.
        if (carrier && &carrier->GetSceneObject() != &object && carrier->IsActiveAndEnabled()) {
            DeliverTo(carrier->GetSceneObject(), them, enter);
        }
    }
}

void Physics::DeliverTo(SceneObject& object, Collider& other, bool enter) {
    const auto& components = object.Components();
    // The size is read each round because a callback may add or remove components.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (!c->IsActiveAndEnabled()) {
            continue;
        }
        try {
            if (enter) {
                c->OnTriggerEnter(other);
            } else {
                c->OnTriggerExit(other);
            }
        } catch (const std::exception& error) {
            // An exception from one component is logged and the remaining components still hear of
            // the event.
            Log::Exception(error);
        }
    }
}

// The buffer grows but does not shrink, so later queries of the same size allocate nothing. It is
// shared, so its contents last only until the next query.
std::span<PhysicsBody*> Physics::Scratch(size_t size) {
    if (_scratch.size() < size) {
        _scratch.resize(size);
    }
    return {_scratch.data(), size};
}

// Reads what the query just before left in the scratch buffer and closes the gaps: five bodies of
// which two are unusable give three results. Those dropped are not replaced by further hits.
int Physics::Collect(int count, std::span<Collider*> results) {
    int written = 0;
    for (int i = 0; i < count; ++i) {
        Collider* c = ColliderOf(_scratch[static_cast<size_t>(i)]);
        if (Usable(c)) {
            results[static_cast<size_t>(written++)] = c;
        }
    }
    return written;
}

int Physics::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask,
                           QueryTriggers triggers) {
    // The order matters: this call may mark the query-only poses stale, and the next one then
    // refreshes them if the mask can reach them.
    SyncBeforeQuery();
    SyncQueryOnly(mask);
    // The scratch span is as long as the results, so Collect cannot write past their end.
    int n = _world.OverlapSphere(center, radius, Scratch(results.size()), mask, triggers);
    return Collect(n, results);
}

int Physics::OverlapCapsule(Vec3 point0, Vec3 point1, float radius, std::span<Collider*> results,
                            LayerMask mask, QueryTriggers triggers) {
    SyncBeforeQuery();
    SyncQueryOnly(mask);
    int n = _world.OverlapCapsule(point0, point1, radius, Scratch(results.size()), mask, triggers);
    return Collect(n, results);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                      LayerMask mask, QueryTriggers triggers) {
    SyncBeforeQuery();
    SyncQueryOnly(mask);
    BodyHit found;
    if (!_world.Raycast(origin, direction, found, maxDistance, mask, triggers)) {
        return false;
    }
    Collider* c = ColliderOf(found.body);
    if (!Usable(c)) {
        return false;
    }
    // The caller's hit is written on success only; after a miss it keeps its old contents.
    hit = {c, found.point, found.normal, found.distance};
    return true;
}

}  // namespace Engine
