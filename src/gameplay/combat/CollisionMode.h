#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Rollshot::Combat {

// How often a lasting contact between an attacker and another collider hits.
enum class CollisionMode : std::int32_t {
    Enter = 0,  // once, on the first frame of the overlap
    Move = 1,   // on every frame of the overlap
};

}  // namespace Rollshot::Combat

template <>
struct Engine::EnumNames<Rollshot::Combat::CollisionMode> {
    static constexpr std::array<std::pair<std::string_view, Rollshot::Combat::CollisionMode>, 2>
        values{{{"Enter", Rollshot::Combat::CollisionMode::Enter},
                {"Move", Rollshot::Combat::CollisionMode::Move}}};
};
