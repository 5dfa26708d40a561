/*
 * Runs the simulation step, works out which trigger pairs began or ended, and answers overlap and
 * ray queries over Bullet. Simulated bodies are found through Bullet's own world tests, while
 * query-only bodies sit in the separate _probes list and are tested one by one. Both paths feed
 * the same callback object, so a query fills one result from the two sources. A step applies
 * pending moves, simulates, then compares the touching trigger pairs with the previous set. The
 * overlap queries share one query object and a rising stamp, so each sets shape, pose and stamp
 * before it starts testing.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/BulletWorld.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Shapes that merely touch count as overlapping; contact depths carry a little noise.
constexpr float TouchTolerance = 1e-4f;

// The layer is used as a shift count into the mask, so it has to lie within the mask's bits. A
// null body never matches, which lets callers pass the result of BodyOf unchecked.
bool BodyMatches(const PhysicsBody* body, LayerMask mask, bool hitTriggers) {
    if (body == nullptr || ((mask >> body->Layer()) & 1u) == 0) {
        return false;
    }
    return hitTriggers || !body->IsTrigger();
}

// Orders by the id of a, then of b, rather than by address, so reports come out in the same order
// from run to run. The merge in ComputeTriggerContacts needs both of its lists sorted by exactly
// this rule.
bool PairLess(const BodyPair& l, const BodyPair& r) {
    if (l.a->Id() != r.a->Id()) {
        return l.a->Id() < r.a->Id();
    }
    return l.b->Id() < r.b->Id();
}

// Gathers distinct bodies into the caller's span. Bullet reports contact points, not bodies, so
// one body can arrive several times in a query; the stamp left on it by the first report filters
// out the rest without a search of the results.
struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    OverlapCallback(const btCollisionObject* query, std::span<PhysicsBody*> out, LayerMask mask,
                    bool hitTriggers, std::uint32_t stamp)
        : query(query), out(out), mask(mask), hitTriggers(hitTriggers), stamp(stamp) {}

    // Replaces Bullet's group and mask test. Once the span is full it refuses every further
    // candidate, which spares their shape tests.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (count >= out.size()) {
            return false;
        }
        // A body's proxy carries its layer's bit as its group, so the layer test needs nothing
        // but the proxy; a trigger is one that has no contact response.
        if ((static_cast<LayerMask>(proxy->m_collisionFilterGroup) & mask) == 0) {
            return false;
        }
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return hitTriggers ||
               (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) == 0;
    }

    void Record(PhysicsBody* body) {
        if (QueryStamp(*body) == stamp) {
            return;
        }
        QueryStamp(*body) = stamp;
        out[count++] = body;
    }

    // The query object can be on either side of the pair, so the other side has to be picked out.
    // Distance is negative when shapes penetrate; points farther apart than the tolerance are
    // dropped, since Bullet also reports near misses.
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int,
                             int, const btCollisionObjectWrapper* wrap1, int, int) override {
        if (point.getDistance() > TouchTolerance || count >= out.size()) {
            return 0;
        }
        const btCollisionObject* other = wrap0->getCollisionObject() == query
                                             ? wrap1->getCollisionObject()
                                             : wrap0->getCollisionObject();
        if (PhysicsBody* body = BodyOf(other)) {
            Record(body);
        }
        return 0;
    }

    static std::uint32_t& QueryStamp(PhysicsBody& body) { return PhysicsQueryAccess::Stamp(body); }

    bool Full() const { return count >= out.size(); }

    const btCollisionObject* query;
    std::span<PhysicsBody*> out;
    LayerMask mask;
    bool hitTriggers;
    std::uint32_t stamp;
    std::size_t count = 0;
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
    RayCallback(const btVector3& from, const btVector3& to, Vec3 origin, LayerMask mask,
                bool hitTriggers)
        : ClosestRayResultCallback(from, to),
          origin(origin),
          mask(mask),
          hitTriggers(hitTriggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return BodyMatches(BodyOf(object), mask, hitTriggers);
    }

    // Returning the current closest fraction unchanged leaves the ray at its present length, so a
    // body holding the origin neither counts as the hit nor hides those behind it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        PhysicsBody* body = BodyOf(result.m_collisionObject);
        if (body == nullptr || body->ContainsPoint(origin)) {
            return m_closestHitFraction;
        }
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    Vec3 origin;
    LayerMask mask;
    bool hitTriggers;
};
}  // namespace

// Decides whether two bodies may form a broadphase pair at all. A refused pair gets no manifold,
// so it yields neither a collision response nor a trigger contact.
bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                              btBroadphaseProxy* proxy1) const {
    const PhysicsBody* b0 = BodyOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const PhysicsBody* b1 = BodyOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (b0 == nullptr || b1 == nullptr) {
        return false;
    }
    if (b0->Type() == BodyType::Static && b1->Type() == BodyType::Static) {
        return false;
    }
    // Group 0 means no group, so two bodies that both have 0 still go on to the layer test.
    if (b0->Group() != 0 && b0->Group() == b1->Group()) {
        return false;
    }
    return _matrix.Collides(b0->Layer(), b1->Layer());
}

PhysicsWorld::Impl::Impl(const CollisionMatrix& matrix) : filter(matrix) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    queryObject.setCollisionShape(&querySphere);
}

PhysicsWorld::Impl::~Impl() = default;

// _matrix is declared before _impl and is therefore already built when Impl takes it for its
// filter.
PhysicsWorld::PhysicsWorld(CollisionMatrix matrix)
    : _matrix(matrix), _impl(std::make_unique<Impl>(_matrix)) {
    _impl->world.setGravity(ToBt(_gravity));
}

// Members are destroyed in reverse order of declaration, so without the explicit clear the _probes
// list would be gone before the bodies are.
PhysicsWorld::~PhysicsWorld() {
    // Bodies leave the Bullet world before it goes.
    _bodies.clear();
}

// _gravity is stored before the loop, so ApplyFlags runs on each dynamic body with the new value
// in place.
void PhysicsWorld::SetGravity(Vec3 gravity) {
    _gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    for (auto& body : _bodies) {
        if (body->Type() == BodyType::Dynamic) {
            body->ApplyFlags();
        }
    }
}

// Plain new is used because the constructor is private and open to this class as a friend, which
// make_unique is not. The returned pointer stays valid when _bodies grows, since the vector moves
// only the owning pointers.
PhysicsBody* PhysicsWorld::CreateBody(const BodyDesc& desc) {
    auto body = std::unique_ptr<PhysicsBody>(new PhysicsBody(*this, _nextId++, desc));
    PhysicsBody* raw = body.get();
    _bodies.push_back(std::move(body));
    return raw;
}

// The world owns its bodies: the erase frees this one, and pairs naming it are cleared first.
// Null, or a pointer to a body of another world, is ignored.
void PhysicsWorld::DestroyBody(PhysicsBody* body) {
    if (body == nullptr) {
        return;
    }
    auto it = std::find_if(_bodies.begin(), _bodies.end(),
                           [body](const auto& owned) { return owned.get() == body; });
    if (it == _bodies.end()) {
        return;
    }
    ForgetContacts(body, true);
    _bodies.erase(it);
}

// Removing pairs keeps the order of the rest, so _contacts stays sorted for the next merge. Report
// entries are blanked instead of erased, because erasing would shift the entries under a caller
// walking the spans. When the body lives on, its reports stay as they are.
void PhysicsWorld::ForgetContacts(PhysicsBody* body, bool destroyed) {
    std::erase_if(_contacts,
                  [body](const BodyPair& pair) { return pair.a == body || pair.b == body; });
    if (destroyed) {
        for (auto* list : {&_enters, &_exits}) {
            for (BodyPair& pair : *list) {
                if (pair.a == body || pair.b == body) {
                    pair = {};
                }
            }
        }
    }
}

void PhysicsWorld::Step(float dt) {
    for (auto& body : _bodies) {
        if (body->InWorld()) {
            body->ApplyPendingMove();
        }
    }
    if (dt > 0.0f) {
        // With zero substeps Bullet advances by exactly dt in one step, instead of saving up time
        // for fixed steps and interpolating.
        _impl->world.stepSimulation(dt, 0, dt);
    }
    ComputeTriggerContacts();
}

void PhysicsWorld::ComputeTriggerContacts() {
    _scratch.clear();
    btCollisionDispatcher& dispatcher = _impl->dispatcher;
    int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        PhysicsBody* b0 = BodyOf(manifold->getBody0());
        PhysicsBody* b1 = BodyOf(manifold->getBody1());
        if (b0 == nullptr || b1 == nullptr || (!b0->IsTrigger() && !b1->IsTrigger())) {
            continue;
        }
        // A manifold can outlive the touch, with no points or only separated ones, so its
        // existence is not enough. A point at distance 0.00005 counts as touching, one at 0.01
        // does not.
        bool touching = false;
        for (int p = 0; p < manifold->getNumContacts() && !touching; ++p) {
            touching = manifold->getContactPoint(p).getDistance() <= TouchTolerance;
        }
        if (touching) {
            // Putting the older body first gives a pair one form, whichever way round Bullet
            // stores it.
            _scratch.push_back(b0->Id() < b1->Id() ? BodyPair{b0, b1} : BodyPair{b1, b0});
        }
    }
    std::sort(_scratch.begin(), _scratch.end(), PairLess);
    // Two bodies can share more than one manifold; sorting has put equal pairs side by side, as
    // unique requires.
    _scratch.erase(std::unique(_scratch.begin(), _scratch.end()), _scratch.end());

    _enters.clear();
    _exits.clear();
    auto before = _contacts.begin();
    auto now = _scratch.begin();
    // Walks both sorted lists at once. With (1,2), (3,5) before and (1,2), (2,4) now, the first
    // pair is in both and reported nowhere, (2,4) is smaller than (3,5) and becomes an enter, and
    // (3,5) is left over as an exit.
    while (before != _contacts.end() || now != _scratch.end()) {
        if (now == _scratch.end() || (before != _contacts.end() && PairLess(*before, *now))) {
            _exits.push_back(*before++);
        } else if (before == _contacts.end() || PairLess(*now, *before)) {
            _enters.push_back(*now++);
        } else {
            ++before;
            ++now;
        }
    }
    // Swapping keeps the storage of both vectors for reuse in the next step.
    std::swap(_contacts, _scratch);
}

void PhysicsWorld::AddProbe(PhysicsBody& body) {
    body._probeIndex = static_cast<int>(_probes.size());
    _probes.push_back(&body);
    // The layer's bit is set when its count goes from 0 to 1. RemoveProbe counts down by the
    // body's layer at that time, so the layer must not change while the body is listed.
    if (_probesPerLayer[static_cast<size_t>(body._layer)]++ == 0) {
        _probeLayers |= LayerBit(body._layer);
    }
}

// Fills the gap with the last entry, so removal costs the same for any list length but changes the
// order: taking A from A, B, C leaves C, B. The body must be listed. Its index is reset last,
// because when it is itself the last entry the line before has just written its old index back.
void PhysicsWorld::RemoveProbe(PhysicsBody& body) {
    auto index = static_cast<size_t>(body._probeIndex);
    PhysicsBody* last = _probes.back();
    _probes[index] = last;
    last->_probeIndex = static_cast<int>(index);
    _probes.pop_back();
    body._probeIndex = -1;
    if (--_probesPerLayer[static_cast<size_t>(body._layer)] == 0) {
        _probeLayers &= ~LayerBit(body._layer);
    }
}

// The query-only bodies the query object touches, through the same callback as the world's
// bodies: a box test first, then Bullet's pair test for the ones whose boxes meet.
template <typename Callback>
void PhysicsWorld::TestProbes(Callback& callback, LayerMask mask, bool hitTriggers) {
    if ((mask & _probeLayers) == 0) {
        return;
    }
    Impl& impl = *_impl;
    btVector3 lo, hi;
    // The query object's shape and transform must already be set, since its box is taken from them
    // here.
    impl.queryObject.getCollisionShape()->getAabb(impl.queryObject.getWorldTransform(), lo, hi);
    Vec3 qmin = FromBt(lo), qmax = FromBt(hi);
    for (PhysicsBody* probe : _probes) {
        if (callback.Full()) {
            return;
        }
        if (!BodyMatches(probe, mask, hitTriggers)) {
            continue;
        }
        const Vec3& pmin = probe->_probeMin;
        const Vec3& pmax = probe->_probeMax;
        // The comparisons are strict, so boxes that only share a face still go on to the exact
        // test.
        if (pmin.x > qmax.x || pmax.x < qmin.x || pmin.y > qmax.y || pmax.y < qmin.y ||
            pmin.z > qmax.z || pmax.z < qmin.z) {
            continue;
        }
        // contactPairTest does not ask needsCollision, which is why layer and trigger were checked
        // above.
        impl.world.contactPairTest(&impl.queryObject, probe->_btBody.get(), callback);
    }
}

bool PhysicsWorld::HitsTriggers(QueryTriggers triggers) const {
    switch (triggers) {
        case QueryTriggers::Collide:
            return true;
        case QueryTriggers::Ignore:
            return false;
        case QueryTriggers::UseGlobal:
            break;
    }
    return _queriesHitTriggers;
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<PhysicsBody*> results,
                                LayerMask mask, QueryTriggers triggers) {
    if (results.empty() || mask == 0) {
        return 0;
    }
    Impl& impl = *_impl;
    // A zero or negative radius becomes a tiny sphere, so the query acts much like a point test.
    impl.querySphere.setUnscaledRadius(std::max(radius, 1e-4f));
    if (impl.queryObject.getCollisionShape() != &impl.querySphere) {
        impl.queryObject.setCollisionShape(&impl.querySphere);
    }
    impl.queryObject.setWorldTransform(btTransform(btMatrix3x3::getIdentity(), ToBt(center)));
    // A fresh stamp makes the marks left by earlier queries stale without visiting any body.
    OverlapCallback callback(&impl.queryObject, results, mask, HitsTriggers(triggers),
                             ++_queryStamp);
    impl.world.contactTest(&impl.queryObject, callback);
    TestProbes(callback, mask, callback.hitTriggers);
    return static_cast<int>(callback.count);
}

int PhysicsWorld::OverlapCapsule(Vec3 point0, Vec3 point1, float radius,
                                 std::span<PhysicsBody*> results, LayerMask mask,
                                 QueryTriggers triggers) {
    Vec3 axis = point1 - point0;
    float length = axis.Magnitude();
    // The ends nearly coincide, so the axis has no usable direction and dividing by the length
    // would blow up; the shape is a sphere anyway.
    if (length < 1e-5f) {
        return OverlapSphere(point0, radius, results, mask, triggers);
    }
    if (results.empty() || mask == 0) {
        return 0;
    }
    Impl& impl = *_impl;
    impl.queryCapsule.Resize(std::max(radius, 1e-4f), length * 0.5f);
    if (impl.queryObject.getCollisionShape() != &impl.queryCapsule) {
        impl.queryObject.setCollisionShape(&impl.queryCapsule);
    }
    // The capsule stands along its local Y axis and is turned onto the segment, then centred on
    // its midpoint. Points (0,0,0) and (0,2,0) give half length 1, no turn and centre (0,1,0).
    btQuaternion turn = shortestArcQuat(btVector3(0, 1, 0), ToBt(axis / length));
    impl.queryObject.setWorldTransform(btTransform(turn, ToBt((point0 + point1) * 0.5f)));
    OverlapCallback callback(&impl.queryObject, results, mask, HitsTriggers(triggers),
                             ++_queryStamp);
    impl.world.contactTest(&impl.queryObject, callback);
    TestProbes(callback, mask, callback.hitTriggers);
    return static_cast<int>(callback.count);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, BodyHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) {
    Vec3 dir = direction.Normalized();
    // Written as a negated comparison so that a NaN distance is refused too.
    if (dir == Vec3::Zero() || mask == 0 || !(maxDistance > 0.0f)) {
        return false;
    }
    if (!std::isfinite(maxDistance)) {
        // Unlimited: far enough to leave everything in the world behind, and no further so that
        // the hit fraction keeps its precision.
        btVector3 lo, hi;
        _impl->broadphase.getBroadphaseAabb(lo, hi);
        Vec3 l = FromBt(lo), h = FromBt(hi);
        float reach = 0.0f;
        // The three bits of corner choose the low or high side per axis: 5 is binary 101 and gives
        // h.x, l.y, h.z. The farthest corner sets the reach.
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 c{corner & 1 ? h.x : l.x, corner & 2 ? h.y : l.y, corner & 4 ? h.z : l.z};
            reach = std::max(reach, Vec3::Distance(origin, c));
        }
        maxDistance = reach + 1.0f;
    }
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + dir * maxDistance);
    RayCallback callback(from, to, origin, mask, HitsTriggers(triggers));
    _impl->world.rayTest(from, to, callback);
    if ((mask & _probeLayers) != 0) {
        btTransform fromT(btQuaternion::getIdentity(), from);
        btTransform toT(btQuaternion::getIdentity(), to);
        for (PhysicsBody* probe : _probes) {
            if (!BodyMatches(probe, mask, callback.hitTriggers)) {
                continue;
            }
            // Starting from the closest hit so far skips boxes the ray enters only beyond it. It
            // is a copy because btRayAabb overwrites it with the entry fraction.
            btScalar fraction = callback.m_closestHitFraction;
            btVector3 normal;
            if (!btRayAabb(from, to, ToBt(probe->_probeMin), ToBt(probe->_probeMax), fraction,
                           normal)) {
                continue;
            }
            btRigidBody* object = probe->_btBody.get();
            // The callback still holds the hit from the world test, so a query-only body replaces
            // it only when it is nearer.
            btCollisionWorld::rayTestSingle(fromT, toT, object, object->getCollisionShape(),
                                            object->getWorldTransform(), callback);
        }
    }
    if (!callback.hasHit()) {
        return false;
    }
    hit.body = BodyOf(callback.m_collisionObject);
    hit.point = FromBt(callback.m_hitPointWorld);
    hit.normal = FromBt(callback.m_hitNormalWorld.normalized());
    // The direction has unit length, so the fraction scales straight to distance: 0.25 of a ray of
    // 40 is 10. On a miss, hit is left untouched.
    hit.distance = callback.m_closestHitFraction * maxDistance;
    return true;
}

}  // namespace Engine
