#include "src/bot/BotPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Rollshot::Bot {
namespace {

using Engine::Vec2;

// A shot closer than this (in seconds) cannot be walked out of.
constexpr float kRollWarning = 0.32f;
// How far ahead walking is judged (seconds of walking, seconds of shots moving on).
constexpr float kWalkAhead = 0.45f;
constexpr float kLookAhead = 1.1f;
// Shots farther than this are not looked at.
constexpr float kSightRadius = 16;

Vec2 Heading(int i) {
    float a = static_cast<float>(i) * (2.0f * 3.14159265f / BotPilot::Headings);
    return {std::cos(a), std::sin(a)};
}

float Nearest(const std::vector<Vec2>& points, Vec2 from) {
    float best = std::numeric_limits<float>::infinity();
    for (Vec2 p : points) {
        best = std::min(best, Vec2::Distance(p, from));
    }
    return best;
}

}  // namespace

bool BotPilot::HitComing(const Sight& sight) const {
    for (const Threat& t : sight.threats) {
        Vec2 rel = sight.hero - t.position;
        float vv = t.velocity.SqrMagnitude();
        if (vv < 1e-4f || rel.SqrMagnitude() > kSightRadius * kSightRadius) {
            continue;
        }
        float when = Vec2::Dot(rel, t.velocity) / vv;
        if (when < 0 || when > kRollWarning) {
            continue;
        }
        float miss = (rel - t.velocity * when).Magnitude();
        if (miss < sight.heroRadius + t.radius + 0.2f) {
            return true;
        }
    }
    return false;
}

float BotPilot::Danger(const Sight& sight, Vec2 from, Vec2 velocity, float moveTime, float duration,
                       float clearance, float delay) const {
    float danger = 0;
    constexpr float step = 0.05f;
    for (const Threat& t : sight.threats) {
        Vec2 start = t.position + t.velocity * delay;
        Vec2 rel = from - start;
        if (rel.SqrMagnitude() > kSightRadius * kSightRadius) {
            continue;
        }
        // Moving away and already past: harmless.
        if (Vec2::Dot(rel, t.velocity) < -1.0f && rel.SqrMagnitude() > 4.0f) {
            continue;
        }
        float reach = sight.heroRadius + t.radius + clearance;
        for (float time = 0; time <= duration; time += step) {
            Vec2 hero = from + velocity * std::min(time, moveTime);
            Vec2 shot = start + t.velocity * time;
            float d = Vec2::Distance(hero, shot);
            if (d < reach) {
                // Sooner is worse: there is less time to fix it later.
                danger += (reach - d) / reach * (1.5f - time / duration);
            }
        }
    }
    return danger;
}

bool BotPilot::EnemyInSight(const Sight& sight, Vec2 spot) const {
    for (Vec2 enemy : sight.enemies) {
        if (Vec2::Distance(enemy, spot) < sight.attackRange * 0.9f && InSight(sight, spot, enemy)) {
            return true;
        }
    }
    return false;
}

float BotPilot::SpotValue(const Sight& sight, Vec2 spot, bool seeking) const {
    float value = 0;
    // Walls and corners leave no way out.
    float wall = std::numeric_limits<float>::infinity();
    for (const FloorBox& box : sight.walls) {
        wall = std::min(wall, box.Distance(spot));
    }
    if (wall < 1.5f) {
        value -= (1.5f - wall) * 1.5f;
    }
    // A cover spot takes the roll away.
    for (const FloorBox& cover : sight.covers) {
        if (cover.Contains(spot, sight.heroRadius + 0.3f)) {
            value -= sight.threats.empty() ? 0.5f : 3.0f;
        }
    }
    if (!sight.enemies.empty()) {
        float enemy = Nearest(sight.enemies, spot);
        // Too close: bodies block, and shots come with no time to react.
        if (enemy < 3.0f) {
            value -= (3.0f - enemy) * 1.2f;
        }
        // Near enough for the aim to find one, and with a clear line to it.
        float wanted = sight.attackRange * 0.7f;
        if (seeking) {
            // The way there does it.
        } else if (enemy > wanted) {
            value -= (enemy - wanted) * (sight.hasTarget ? 0.15f : 0.4f);
        }
        if (!seeking && !sight.hasTarget && !EnemyInSight(sight, spot)) {
            value -= 1.0f;
        }
    }
    if (!sight.pickUps.empty()) {
        value -= Nearest(sight.pickUps, spot) * (sight.enemies.empty() ? 0.6f : 0.15f);
    }
    return value;
}

std::optional<Vec2> BotPilot::WayToSight(const Sight& sight) {
    // A grid of half-metre cells around the hero, bounded by what the walls enclose.
    constexpr float cell = 0.5f;
    constexpr float reach = 16;
    Vec2 lo = sight.hero - Vec2{reach, reach};
    Vec2 hi = sight.hero + Vec2{reach, reach};
    if (!sight.walls.empty()) {
        Vec2 wlo = sight.walls.front().min;
        Vec2 whi = sight.walls.front().max;
        for (const FloorBox& w : sight.walls) {
            wlo = {std::min(wlo.x, w.min.x), std::min(wlo.y, w.min.y)};
            whi = {std::max(whi.x, w.max.x), std::max(whi.y, w.max.y)};
        }
        lo = {std::max(lo.x, wlo.x), std::max(lo.y, wlo.y)};
        hi = {std::min(hi.x, whi.x), std::min(hi.y, whi.y)};
    }
    int w = std::max(1, static_cast<int>((hi.x - lo.x) / cell));
    int h = std::max(1, static_cast<int>((hi.y - lo.y) / cell));
    auto centre = [&](int i) {
        return Vec2{lo.x + (static_cast<float>(i % w) + 0.5f) * cell,
                    lo.y + (static_cast<float>(i / w) + 0.5f) * cell};
    };
    auto blocked = [&](Vec2 p) {
        for (const FloorBox& box : sight.walls) {
            if (box.Distance(p) < sight.heroRadius + 0.1f) {
                return true;
            }
        }
        return false;
    };
    int sx = std::clamp(static_cast<int>((sight.hero.x - lo.x) / cell), 0, w - 1);
    int sy = std::clamp(static_cast<int>((sight.hero.y - lo.y) / cell), 0, h - 1);
    int start = sy * w + sx;
    _gridFrom.assign(static_cast<size_t>(w * h), -1);
    _gridQueue.clear();
    _gridFrom[start] = start;
    _gridQueue.push_back(start);
    int goal = -1;
    for (size_t q = 0; q < _gridQueue.size() && goal < 0; ++q) {
        int at = _gridQueue[q];
        Vec2 p = centre(at);
        if (at != start && EnemyInSight(sight, p) && Nearest(sight.enemies, p) > 2.5f) {
            goal = at;
            break;
        }
        int x = at % w;
        int y = at / w;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx;
                int ny = y + dy;
                if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) {
                    continue;
                }
                int next = ny * w + nx;
                if (_gridFrom[next] >= 0 || blocked(centre(next))) {
                    continue;
                }
                // No cutting a wall's corner on a diagonal.
                if (dx != 0 && dy != 0 &&
                    (blocked(centre(y * w + nx)) || blocked(centre(ny * w + x)))) {
                    continue;
                }
                _gridFrom[next] = at;
                _gridQueue.push_back(next);
            }
        }
    }
    if (goal < 0) {
        return std::nullopt;
    }
    // Head for the cell furthest along the way that the hero can walk to in a straight line.
    int target = goal;
    for (int at = goal; at != start; at = _gridFrom[at]) {
        target = at;
        Vec2 to = centre(at) - sight.hero;
        float d = to.Magnitude();
        if (d > 1e-3f && FreeDistance(sight, sight.hero, to / d, d) >= d - 1e-3f) {
            break;
        }
    }
    return centre(target);
}

Vec2 BotPilot::RollHeading(const Sight& sight) const {
    // The shot that lands first: rolling across its line beats rolling along it.
    Vec2 across;
    float soonest = std::numeric_limits<float>::infinity();
    for (const Threat& t : sight.threats) {
        float vv = t.velocity.SqrMagnitude();
        if (vv < 1e-4f) {
            continue;
        }
        float when = Vec2::Dot(sight.hero - t.position, t.velocity) / vv;
        if (when >= 0 && when < soonest) {
            soonest = when;
            across = t.velocity.Normalized();
        }
    }
    Vec2 best;
    float bestScore = -std::numeric_limits<float>::infinity();
    for (int i = 0; i < Headings; ++i) {
        Vec2 d = Heading(i);
        float free = FreeDistance(sight, sight.hero, d, sight.rollDistance);
        if (free < sight.rollDistance * 0.6f) {
            continue;
        }
        float reach = std::min(free, sight.rollDistance);
        Vec2 end = sight.hero + d * reach;
        // The roll itself is safe (invincible); what counts is where it lands.
        float score = -Danger(sight, end, {}, 0, kLookAhead, 0.6f, sight.rollTime) * 4.0f +
                      SpotValue(sight, end) + 1.5f * std::abs(across.x * d.y - across.y * d.x);
        for (const FloorBox& cover : sight.covers) {
            if (cover.Contains(end, sight.heroRadius)) {
                score -= 5;
            }
        }
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    return best;
}

Intent BotPilot::Decide(const Sight& sight) {
    if (sight.canRoll && !sight.protectedNow && HitComing(sight)) {
        Vec2 roll = RollHeading(sight);
        if (roll.SqrMagnitude() > 0) {
            _lastHeading = roll;
            return {Intent::Kind::Roll, roll};
        }
    }
    float speed = sight.walkSpeed;
    // With nothing in the aim's sight, find the way to a spot that has something in it.
    std::optional<Vec2> toSight;
    if (!sight.hasTarget && !sight.enemies.empty() && !EnemyInSight(sight, sight.hero)) {
        if (++_wayAge >= 15 || !_way) {
            _wayAge = 0;
            _way = WayToSight(sight);
        }
        if (_way && Vec2::Distance(*_way, sight.hero) > 0.2f) {
            toSight = (*_way - sight.hero).Normalized();
        }
    } else {
        _way.reset();
        _wayAge = 1000;
    }
    bool seeking = toSight.has_value();
    float standScore = -Danger(sight, sight.hero, {}, 0, kLookAhead, 0.6f) * 4.0f +
                       SpotValue(sight, sight.hero, seeking);
    Intent best{Intent::Kind::Stand, {}};
    float bestScore = standScore;
    for (int i = 0; i < Headings; ++i) {
        Vec2 d = Heading(i);
        float want = speed * kWalkAhead;
        float free = FreeDistance(sight, sight.hero, d, want);
        if (free < 0.25f) {
            continue;
        }
        float moveTime = free / speed;
        Vec2 end = sight.hero + d * free;
        float score = -Danger(sight, sight.hero, d * speed, moveTime, kLookAhead, 0.6f) * 4.0f +
                      SpotValue(sight, end, seeking);
        if (toSight) {
            score += 2.5f * Vec2::Dot(d, *toSight);
        } else if (!sight.hasTarget && !sight.enemies.empty()) {
            // No enemy in the aim's sight: head where one comes into it, looking further along
            // the heading than one step (around the end of a wall).
            float far = FreeDistance(sight, sight.hero, d, want * 3);
            for (int step = 1; step <= 3; ++step) {
                float at = want * static_cast<float>(step);
                if (at > far + 1e-3f) {
                    break;
                }
                if (EnemyInSight(sight, sight.hero + d * at)) {
                    score += 1.6f - 0.4f * static_cast<float>(step);
                    break;
                }
            }
        }
        // Keep the heading unless another is clearly better: no dithering.
        score += 0.25f * Vec2::Dot(d, _lastHeading);
        // Moving costs a little: stand when nothing is to gain.
        score -= 0.05f;
        if (score > bestScore) {
            bestScore = score;
            best = {Intent::Kind::Walk, d};
        }
    }
    _lastHeading = best.kind == Intent::Kind::Walk ? best.direction : Vec2{};
    return best;
}

}  // namespace Rollshot::Bot
