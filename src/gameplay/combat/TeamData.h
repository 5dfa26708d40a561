#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Rollshot::Combat {

// The side a unit fights for.
enum class TeamData : std::int32_t {
    Player = 0,
    Enemy = 1,
};

}  // namespace Rollshot::Combat

template <>
struct Engine::EnumNames<Rollshot::Combat::TeamData> {
    static constexpr std::array<std::pair<std::string_view, Rollshot::Combat::TeamData>, 2> values{
        {{"Player", Rollshot::Combat::TeamData::Player},
         {"Enemy", Rollshot::Combat::TeamData::Enemy}}};
};
