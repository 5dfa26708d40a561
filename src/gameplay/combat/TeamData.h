#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Gameplay {

// The side a unit fights for.
enum class TeamData : std::int32_t {
    Player = 0,
    Enemy = 1,
};

}  // namespace Gameplay

template <>
struct Engine::EnumNames<Gameplay::TeamData> {
    static constexpr std::array<std::pair<std::string_view, Gameplay::TeamData>, 2> values{
        {{"Player", Gameplay::TeamData::Player}, {"Enemy", Gameplay::TeamData::Enemy}}};
};
