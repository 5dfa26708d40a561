/*
 * Gives the physics tests short ways to describe bodies and a fixture with a world to put them in.
 * Each description starts from Static, and a test changes further fields before passing it to
 * CreateBody.
 */
#pragma once

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/Content.h"

#include <gtest/gtest.h>

namespace PhysicsTest {

using namespace Engine;

inline int Layer(std::string_view name) {
    Testing::GameCollisionMatrix();  // the game's layers
    return Layers::NameToLayer(name);
}

inline BodyDesc Static(CollisionShape shape, Vec3 position, std::string_view layer = "Default") {
    BodyDesc d;
    d.type = BodyType::Static;
    d.shape = shape;
    d.position = position;
    d.layer = Layer(layer);
    return d;
}

inline BodyDesc Dynamic(CollisionShape shape, Vec3 position, std::string_view layer = "Default") {
    BodyDesc d = Static(shape, position, layer);
    d.type = BodyType::Dynamic;
    return d;
}

// The type stays Static, so two such triggers, or one and a static body, cannot stand in for a
// moving pair.
inline BodyDesc Trigger(CollisionShape shape, Vec3 position, std::string_view layer = "Default") {
    BodyDesc d = Static(shape, position, layer);
    d.isTrigger = true;
    return d;
}

// A world without gravity unless a test asks for it, so that bodies stay where they are put.
class PhysicsWorldTest : public ::testing::Test {
protected:
    PhysicsWorldTest() { world.SetGravity(Vec3::Zero()); }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            world.Step(0.02f);
        }
    }

    PhysicsWorld world;
};

}  // namespace PhysicsTest
