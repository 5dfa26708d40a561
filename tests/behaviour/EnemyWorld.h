#pragma once

// The combat test world with what enemies need besides: their classes registered, a floor with
// a navigation mesh built from it, a stand-in hero, and a record of every shot launched.

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/navigation/Navigation.h"
#include "src/gameplay/combat/ProjectileController.h"
#include "src/gameplay/combat/ProjectileManager.h"
#include "src/gameplay/sandbox/GameplayTypes.h"
#include "src/gameplay/stage/EnemyManager.h"
#include "src/gameplay/stage/StageTypes.h"
#include "src/gameplay/stage/behaviours/BehaviourTypes.h"
#include "tests/combat/CombatWorld.h"

namespace BehaviourTest {

struct Shot {
    double time;
    Engine::Vec3 position;
    Engine::Vec3 direction;
    Engine::SceneObject* owner;
    Rollshot::Combat::TeamData team;
};

// Ground-plane angle of a direction in degrees, counter-clockwise from +X toward +Z, in [0, 360).
inline float AngleOf(Engine::Vec3 d) {
    float a = std::atan2(d.z, d.x) * Engine::Mathf::Rad2Deg;
    return a < 0 ? a + 360.0f : a;
}

// The smallest difference between two angles in degrees.
inline float AngleBetween(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

class EnemyWorld : public CombatTest::CombatWorld {
public:
    explicit EnemyWorld(double frameDelta = 1.0 / 60.0) : CombatWorld(frameDelta) {
        Rollshot::Sandbox::RegisterTypes();
        Rollshot::Stage::RegisterStageTypes();
        Rollshot::Stage::RegisterBehaviourTypes();
        // The scene's enemy manager: it creates enemies and tells the turn scheduler of them.
        enemies = &runtime.CreateObject("Enemies").AddComponent<Rollshot::Stage::EnemyManager>();
        Injector().Inject(enemies);
        Injector().Bind(enemies);
    }
    ~EnemyWorld() { Injector().Unbind(enemies); }

    Rollshot::Stage::EnemyManager* enemies = nullptr;

    // A flat floor of `size` metres with its top at y = 0, walls on its edges when asked, and the
    // navigation mesh built from them.
    void Floor(float size, bool walls = false) {
        std::string s = std::to_string(size);
        std::string h = std::to_string(size / 2);
        std::string json = R"({"name": "Room", "children": [
            {"name": "Floor", "position": [0, -0.5, 0], "components": [
              {"type": "BoxCollider", "size": [)" +
                           s + ", 1, " + s + "]}]}";
        if (walls) {
            for (const char* side : {"N", "S", "E", "W"}) {
                bool ns = side[0] == 'N' || side[0] == 'S';
                std::string sign = (side[0] == 'N' || side[0] == 'E') ? "" : "-";
                std::string pos = ns ? "[0, 1.5, " + sign + h + "]" : "[" + sign + h + ", 1.5, 0]";
                std::string box = ns ? "[" + s + ", 3, 0.5]" : "[0.5, 3, " + s + "]";
                json += R"(, {"name": "Wall)" + std::string(side) +
                        R"(", "layer": "Wall", "position": )" + pos +
                        R"(, "components": [{"type": "BoxCollider", "size": )" + box + "}]}";
            }
        }
        json += "]}";
        Write("test/room", json);
        Spawn("test/room");
        Write("test/navmesh",
              R"({"name": "NavMesh", "components": [{"type": "NavMeshSurface",
                  "buildOnEnable": true}]})");
        Spawn("test/navmesh");
    }

    // A unit of the player's team with a hit collider, standing in for the hero.
    Engine::SceneObject& Hero(Engine::Vec3 position) {
        Write("test/hero", R"({"name": "Hero", "components": [
            {"type": "SandboxDummy", "team": "Player", "maxHp": 100000}],
          "children": [{"name": "HitTarget", "layer": "HitTarget", "components": [
            {"type": "CapsuleCollider", "isTrigger": true, "radius": 0.4, "height": 1.8,
             "center": [0, 0.9, 0]}]}]})");
        return Spawn("test/hero", position);
    }

    // Runs frames and records the shots that appeared in each.
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            runtime.Frame();
            Collect();
        }
    }
    void RunSeconds(double seconds) {
        double end = Engine::Time::GameTime() + seconds - 1e-9;
        while (Engine::Time::GameTime() < end) {
            runtime.Frame();
            Collect();
        }
    }

    std::vector<Shot> ShotsOf(const Engine::SceneObject* owner) const {
        std::vector<Shot> out;
        for (const Shot& s : shots) {
            if (s.owner == owner) {
                out.push_back(s);
            }
        }
        return out;
    }

    std::vector<Shot> shots;

private:
    void Collect() {
        std::vector<Rollshot::Combat::ProjectileController*> now = projectiles->ActiveProjectiles();
        for (auto* p : now) {
            bool known = false;
            for (auto* q : _lastFrame) {
                known = known || q == p;
            }
            if (!known) {
                shots.push_back(Shot{Engine::Time::GameTime(), p->GetTransform().Position(),
                                     p->Velocity().Normalized(), p->Owner(), p->TeamData()});
            }
        }
        _lastFrame = std::move(now);
    }
    std::vector<Rollshot::Combat::ProjectileController*> _lastFrame;
};

}  // namespace BehaviourTest
