/*
 * Moves an agent over the navigation mesh by keeping a Detour path corridor in step with its
 * position. Requests only set flags; Update then places the agent if needed, plans, finds the next
 * corners, adjusts the velocity and moves along the corridor. Polygon references are valid for one
 * mesh version only, so a version change is handled before the corridor is used again. When
 * something else moves the agent, SetNextPosition feeds that position in and the velocity is still
 * computed for the mover to read.
 */
#include "engine/navigation/NavAgent.h"

#include "engine/navigation/DetourMesh.h"

#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {
constexpr int MaxCorners = 4;
constexpr float ArriveDistance = 0.01f;
// A mover that jumps further than this has teleported: the agent is placed again. Agents are
// placed by themselves only on mesh this near.
constexpr float TeleportDistance = 2.0f;

Vec3 Flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}
}  // namespace

// Detour's corridor plus the corners last found in it; only the first `count` entries of the
// arrays are valid.
struct NavAgent::Corridor {
    dtPathCorridor path;
    float corners[MaxCorners * 3];
    unsigned char flags[MaxCorners];
    dtPolyRef refs[MaxCorners];
    int count = 0;
};

NavAgent::NavAgent(const NavMesh& mesh)
    : _mesh(&mesh), _corridor(std::make_unique<Corridor>()), _meshVersion(mesh.Version()) {
    // Sized like the buffer that findPath fills, so the longest path it can return still fits.
    _corridor->path.init(NavMesh::Impl::MaxPath);
}

NavAgent::~NavAgent() = default;

// Searches the whole mesh and only then applies the distance limit. On failure `_position` stays
// at the requested point, which is where later attempts start from, and the corridor must not be
// used until `_placed` holds.
bool NavAgent::Place(Vec3 position, float maxDistance) {
    _position = position;
    Vec3 nearest;
    dtPolyRef ref = _mesh->Internals().Nearest(position, nearest, _mesh->GetBounds());
    _placed = ref != 0 && Vec3::Distance(nearest, position) <= maxDistance;
    if (_placed) {
        const float p[3] = {nearest.x, nearest.y, nearest.z};
        _corridor->path.reset(ref, p);
        _position = nearest;
    }
    return _placed;
}

bool NavAgent::Warp(Vec3 position) {
    // Taking over the version here keeps the next Update from relocating an agent that was just
    // placed.
    _meshVersion = _mesh->Version();
    _hasPath = false;
    _pending = false;
    _status = NavMeshPathStatus::Invalid;
    _velocity = _desired = Vec3::Zero();
    _remaining = 0.0f;
    // With no distance limit, placing fails only when the mesh has no polygon to offer.
    return Place(position, std::numeric_limits<float>::infinity());
}

void NavAgent::SetDestination(Vec3 target) {
    // Several requests between two updates cost a single search, and the last one wins.
    _destination = target;
    _pending = true;
}

void NavAgent::ResetPath() {
    _pending = false;
    _hasPath = false;
    _remaining = 0.0f;
    // `_velocity` is left alone, so Update brings it down at the agent's acceleration instead of
    // cutting it off.
    _desired = Vec3::Zero();
}

void NavAgent::Relocate() {
    // The mesh was rebuilt: the old polygons are gone, so the agent is placed anew (when the new
    // mesh lies where it stands) and a path it was walking is planned again.
    _meshVersion = _mesh->Version();
    bool hadPath = _hasPath || _pending;
    _hasPath = false;
    // `_destination` survives the rebuild, so the new plan leads to the same place. The flag waits
    // for as long as the agent cannot be placed.
    _pending = hadPath;
    Place(_position, TeleportDistance);
}

void NavAgent::Plan() {
    _pending = false;
    _hasPath = false;
    _status = NavMeshPathStatus::Invalid;
    const NavMesh::Impl& impl = _mesh->Internals();
    Vec3 end;
    dtPolyRef endRef = impl.Nearest(_destination, end, _mesh->GetBounds());
    dtPolyRef startRef = _corridor->path.getFirstPoly();
    if (endRef == 0 || startRef == 0) {
        // The request is used up here, so a failed plan stays Invalid until a new destination is
        // set or the agent is relocated.
        return;
    }
    const float* start = _corridor->path.getPos();
    float e[3] = {end.x, end.y, end.z};
    int count = 0;
    impl.query->findPath(startRef, endRef, start, e, &impl.filter, impl.path.data(), &count,
                         NavMesh::Impl::MaxPath);
    if (count == 0) {
        return;
    }
    // When the goal cannot be reached, Detour returns the path to the polygon it found closest to
    // it. The last polygon then differs from `endRef`, and the end is pulled back to a point on
    // that last polygon.
    bool complete = impl.path[static_cast<size_t>(count - 1)] == endRef;
    if (!complete) {
        impl.query->closestPointOnPoly(impl.path[static_cast<size_t>(count - 1)], e, e, nullptr);
    }
    _corridor->path.setCorridor(e, impl.path.data(), count);
    // From here on this is the point the agent can actually reach, which Corners uses to measure
    // the remaining distance.
    _destination = {e[0], e[1], e[2]};
    _hasPath = true;
    _status = complete ? NavMeshPathStatus::Complete : NavMeshPathStatus::Partial;
}

// Refreshes the steering target and the remaining distance from the corridor. Only the next four
// corners are looked up; whatever lies beyond them counts as one straight line, so on a long
// winding path the distance is an estimate that comes out too short.
void NavAgent::Corners() {
    const NavMesh::Impl& impl = _mesh->Internals();
    Corridor& c = *_corridor;
    c.count = c.path.findCorners(c.corners, c.flags, c.refs, MaxCorners, impl.query, &impl.filter);
    _remaining = 0.0f;
    _steeringToEnd = false;
    if (c.count == 0) {
        _steeringTarget = _position;
        return;
    }
    Vec3 previous = _position;
    for (int i = 0; i < c.count; ++i) {
        Vec3 corner{c.corners[i * 3], c.corners[i * 3 + 1], c.corners[i * 3 + 2]};
        _remaining += Vec3::Distance(previous, corner);
        previous = corner;
    }
    // Beyond the corners found lies the rest of the path to the destination.
    if ((c.flags[c.count - 1] & DT_STRAIGHTPATH_END) == 0) {
        _remaining += Vec3::Distance(previous, _destination);
    }
    _steeringTarget = {c.corners[0], c.corners[1], c.corners[2]};
    // True only on the final straight stretch, so braking and arrival are not triggered by a
    // corner along the way.
    _steeringToEnd = c.count == 1 && (c.flags[0] & DT_STRAIGHTPATH_END) != 0;
}

void NavAgent::Update(float dt) {
    if (_mesh->Version() != _meshVersion) {
        Relocate();
    } else if (!_placed && _mesh->IsBuilt()) {
        Place(_position, TeleportDistance);
    }
    if (!_placed || !_mesh->IsBuilt()) {
        _velocity = _desired = Vec3::Zero();
        return;
    }
    // Reached only by a placed agent, since planning starts from the corridor's first polygon.
    if (_pending) {
        Plan();
    }
    _desired = Vec3::Zero();
    // The small minimum lets an agent with a stopping distance of 0 arrive without having to hit
    // the end exactly.
    float stopAt = std::max(stoppingDistance, ArriveDistance);
    if (_hasPath) {
        Corners();
        if (_corridor->count == 0 || (_steeringToEnd && _remaining <= stopAt)) {
            // Arrived.
            _hasPath = false;
            _remaining = 0.0f;
            if (autoBraking) {
                _velocity = Vec3::Zero();
            }
        } else if (!_stopped) {
            Vec3 direction = Flat(_steeringTarget - _position).Normalized();
            float targetSpeed = speed;
            if (autoBraking && _steeringToEnd) {
                // The speed from which the acceleration can still stop it at the end.
                float left = std::max(0.0f, _remaining - stoppingDistance);
                // This is v = sqrt(2 * a * d). With an acceleration of 8 and 0.25 m left it allows
                // 2 m/s; with 1 m left it gives 4 m/s, which the default speed caps at 3.5.
                targetSpeed = std::min(speed, std::sqrt(2.0f * acceleration * left));
            }
            _desired = direction * targetSpeed;
        }
    }
    if (dt <= 0.0f) {
        return;
    }
    _velocity = Vec3::MoveTowards(_velocity, _desired, acceleration * dt);
    if (updatePosition && _velocity.SqrMagnitude() > 0.0f) {
        Vec3 step = _velocity * dt;
        bool arrives = false;
        // At 3 m/s a 0.02 s update covers 0.06 m; with 0.05 m left and no stopping distance, the
        // step is cut to 0.05 m.
        if (_hasPath && _steeringToEnd && step.Magnitude() >= _remaining - stoppingDistance) {
            // The last bit: land on the end instead of overshooting it.
            step = Flat(_steeringTarget - _position).Normalized() *
                   std::max(0.0f, _remaining - stoppingDistance);
            arrives = true;
        }
        Vec3 next = _position + step;
        const float p[3] = {next.x, next.y, next.z};
        const NavMesh::Impl& impl = _mesh->Internals();
        _corridor->path.movePosition(p, impl.query, &impl.filter);
        // The corridor keeps the move on walkable polygons, so the agent may end up somewhere
        // other than `next`; the position is read back for that reason.
        const float* moved = _corridor->path.getPos();
        _position = {moved[0], moved[1], moved[2]};
        if (arrives) {
            _hasPath = false;
            _remaining = 0.0f;
            if (autoBraking) {
                _velocity = Vec3::Zero();
            }
        }
    }
    Vec3 facing = Flat(_velocity);
    if (updateRotation && facing.SqrMagnitude() > 1e-4f) {
        _rotation = Quat::RotateTowards(_rotation, Quat::LookRotation(facing), angularSpeed * dt);
    }
}

void NavAgent::SetNextPosition(Vec3 position) {
    if (_mesh->Version() != _meshVersion) {
        // Stored first because Relocate places the agent at `_position`.
        _position = position;
        Relocate();
        return;
    }
    // A move of 3 m is treated as a teleport and replans, while one of 0.1 m just shifts the
    // corridor and keeps the path.
    if (!_placed || Vec3::Distance(position, _position) > TeleportDistance) {
        // Put somewhere new: placed again, and a path it had is planned from there.
        bool hadPath = _hasPath || _pending;
        _hasPath = false;
        _pending = hadPath;
        Place(position, TeleportDistance);
        return;
    }
    const float p[3] = {position.x, position.y, position.z};
    const NavMesh::Impl& impl = _mesh->Internals();
    _corridor->path.movePosition(p, impl.query, &impl.filter);
    const float* moved = _corridor->path.getPos();
    _position = {moved[0], moved[1], moved[2]};
}

}  // namespace Engine
