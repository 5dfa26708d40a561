#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Hash.h"
#include "engine/core/Math.h"

namespace Rollshot::Combat {
class HeroController;
class HeroInfo;
class ProjectileManager;
}  // namespace Rollshot::Combat

namespace Rollshot::Stage {

class EnemyManager;
class PickUpManager;

// Builds a state hash. Numbers go in quantised (to a thousandth) so the hash names the state a
// player would see, and the same state hashes the same on every platform.
class StateHasher {
public:
    void AddInt(int64_t v) { _hash.AddI64(v); }
    void AddFloat(float v);
    void AddVec3(Engine::Vec3 v);
    void AddText(std::string_view text);
    uint64_t Value() const { return _hash.Value(); }

private:
    Engine::Fnv1a64 _hash;
};

// The parts of a run its outcome is made of. Any may be missing (hashed as absent).
struct RunState {
    const Rollshot::Combat::HeroController* hero = nullptr;
    Rollshot::Combat::HeroInfo* heroInfo = nullptr;
    const EnemyManager* enemies = nullptr;
    const Rollshot::Combat::ProjectileManager* projectiles = nullptr;
    const PickUpManager* pickUps = nullptr;
};

// The hero (position, health), each enemy, projectile and pick-up in the order their managers
// keep them (the order they came in), and the purse by currency name.
uint64_t HashRunState(const RunState& state);

// "0123456789abcdef"
std::string FormatStateHash(uint64_t hash);

// The running game's state hash, for the lines a run prints per room and at its end (a service
// of the runtime). Whoever plays the rooms tells it how to hash the run.
class RunStateHash {
public:
    static RunStateHash& Instance();
    // None when nothing has asked for one in the running engine.
    static RunStateHash* Find();

    void SetSource(std::function<uint64_t()> source) { _source = std::move(source); }
    void ClearSource() { _source = nullptr; }
    // The hash of the run as it is now; none when no rooms are being played.
    std::optional<uint64_t> Current() const;
    // Logs "state hash <hash> (<when>)" when there is a run, and returns its hash.
    std::optional<uint64_t> Log(std::string_view when) const;

private:
    std::function<uint64_t()> _source;
};

}  // namespace Rollshot::Stage
