#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Engine::UI {

// Where text sits in its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

}  // namespace Engine::UI

template <>
struct Engine::EnumNames<Engine::UI::TextAnchor> {
    using A = Engine::UI::TextAnchor;
    static constexpr std::array<std::pair<std::string_view, A>, 9> values{
        {{"UpperLeft", A::UpperLeft},
         {"UpperCenter", A::UpperCenter},
         {"UpperRight", A::UpperRight},
         {"MiddleLeft", A::MiddleLeft},
         {"MiddleCenter", A::MiddleCenter},
         {"MiddleRight", A::MiddleRight},
         {"LowerLeft", A::LowerLeft},
         {"LowerCenter", A::LowerCenter},
         {"LowerRight", A::LowerRight}}};
};
