#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "src/bot/BotSight.h"

namespace Rollshot::Bot {

// What the thumb should do this frame.
struct Intent {
    enum class Kind { Stand, Walk, Roll };
    Kind kind = Kind::Stand;
    Engine::Vec2 direction;  // unit, on the floor plane
};

// Decides from what is seen: roll across a shot that walking cannot escape; otherwise walk to
// the best nearby spot — out of the paths of incoming shots, away from walls, out of cover spots
// (no roll there), near enough to an enemy for the hero's automatic aim, onto pick-ups.
class BotPilot {
public:
    Intent Decide(const Sight& sight);

    // Candidate headings around the hero.
    static constexpr int Headings = 16;

private:
    // Is a shot about to land that only a roll gets out of?
    bool HitComing(const Sight& sight) const;
    // Best roll heading, or none (zero) when every roll is blocked or no better.
    Engine::Vec2 RollHeading(const Sight& sight) const;
    // How dangerous it is to move from `from` at `velocity` for `moveTime` seconds and stay,
    // looked at for `duration` seconds, with the shots `delay` seconds further on.
    float Danger(const Sight& sight, Engine::Vec2 from, Engine::Vec2 velocity, float moveTime,
                 float duration, float clearance, float delay = 0) const;
    // `seeking`: the hero follows the way to an enemy in sight, which stands in for the pull
    // toward the enemies.
    float SpotValue(const Sight& sight, Engine::Vec2 spot, bool seeking = false) const;
    // An enemy within reach of the aim and in sight from `spot`.
    bool EnemyInSight(const Sight& sight, Engine::Vec2 spot) const;

    // With no enemy in sight: the way (on a grid over the floor, around walls) to the nearest
    // spot that sees one; none when there is none or the hero is there.
    std::optional<Engine::Vec2> WayToSight(const Sight& sight);

    Engine::Vec2 _lastHeading;
    std::optional<Engine::Vec2> _way;
    int _wayAge = 1000;
    std::vector<int> _gridFrom;  // reused by the search
    std::vector<int> _gridQueue;
};

}  // namespace Rollshot::Bot
