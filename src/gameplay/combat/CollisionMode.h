#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Gameplay {

// How often a lasting contact between an attacker and another collider hits.
enum class CollisionMode : std::int32_t {
    Enter = 0,  // once, on the first frame of the overlap
    Move = 1,   // on every frame of the overlap
};

}  // namespace Gameplay

template <>
struct Engine::EnumNames<Gameplay::CollisionMode> {
    static constexpr std::array<std::pair<std::string_view, Gameplay::CollisionMode>, 2> values{
        {{"Enter", Gameplay::CollisionMode::Enter}, {"Move", Gameplay::CollisionMode::Move}}};
};
