/*
 * Lets a navigation agent decide the walking velocity while a physics body, when there is one,
 * carries it out. Each physics step copies the agent's horizontal velocity into the body and keeps
 * the body's own vertical speed. Turning happens once the frame's updates are done, unless a
 * caller already turned the character that frame. Without a body, the agent goes on moving the
 * transform and only the turning is done here.
 */
#include "engine/navigation/AgentCharacter.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

namespace {
Vec3 Flat(Vec3 v) {
    return {v.x, 0.0f, v.z};
}
}  // namespace

void AgentCharacter::OnEnable() {
    if (agent == nullptr) {
        agent = GetComponent<NavMeshAgent>();
    }
    if (body == nullptr) {
        body = GetComponent<Rigidbody>();
    }
    if (agent) {
        // The character turns itself; with a body, the body moves it.
        agent->SetUpdateRotation(false);
        if (body) {
            agent->SetUpdatePosition(false);
        }
    }
}

void AgentCharacter::MoveToLocation(Vec3 location) {
    if (agent) {
        agent->SetDestination(location);
    }
}

bool AgentCharacter::IsPathFollowing() const {
    return agent && (agent->PathPending() || agent->HasPath());
}

void AgentCharacter::StopMovement() {
    if (agent) {
        agent->ResetPath();
    }
    if (body) {
        // Keeps the vertical speed, so stopping in mid-air does not interrupt a fall.
        body->SetVelocity({0.0f, body->Velocity().y, 0.0f});
    }
}

Vec3 AgentCharacter::Velocity() const {
    if (body) {
        return body->Velocity();
    }
    return agent ? agent->Velocity() : Vec3::Zero();
}

void AgentCharacter::FixedUpdate() {
    if (!body || !agent) {
        return;
    }
    // Drive the body while the agent walks or is still slowing down; otherwise leave it to others.
    Vec3 walk = Flat(agent->Velocity());
    // A stopped agent that keeps its path still gets past this check, so its zero velocity holds
    // the body in place sideways.
    if (!IsPathFollowing() && walk.SqrMagnitude() == 0.0f) {
        return;
    }
    body->SetVelocity({walk.x, body->Velocity().y, walk.z});
}

void AgentCharacter::RotateTowards(Vec3 direction) {
    Vec3 flat = Flat(direction);
    if (flat.SqrMagnitude() < 1e-10f) {
        return;
    }
    Turn(flat);
    _turnedThisFrame = true;
}

void AgentCharacter::LateUpdate() {
    if (!_turnedThisFrame && orientToMovement) {
        Vec3 moving = Flat(Velocity());
        // Squared, so turning starts above 0.1 m/s and slight drift does not swing the character
        // round.
        if (moving.SqrMagnitude() > 0.01f) {
            Turn(moving);
        }
    }
    _turnedThisFrame = false;
}

void AgentCharacter::Turn(Vec3 direction) {
    Quat current = GetTransform().Rotation();
    // At 540 degrees per second, a frame of 1/60 s turns it by at most 9 degrees.
    Quat next = Quat::RotateTowards(current, Quat::LookRotation(direction),
                                    rotationRate * Time::DeltaTime());
    if (body) {
        body->SetRotation(next);
    } else {
        GetTransform().SetRotation(next);
    }
}

}  // namespace Engine
