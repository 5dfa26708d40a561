/*
 * Names the easing curves a tween can use, declares the function that evaluates them, and gives
 * reflection a table from text to enumerator. The enum and the table are kept in step by hand: a
 * curve added to one has to be added to the other, and to the table's size.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "engine/core/Reflection.h"

namespace Engine {

// The shape of a tween over its duration. Authored by name ("OutQuad", "InOutSine"...).
enum class Ease {
    // Has the value 0, so a value-initialised Ease is Linear.
    Linear,
    // From here the curves come in threes, In, Out and InOut, numbered by position: OutQuad is 5.
    // Inserting one in the middle renumbers those after it.
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction for a linear fraction t in [0, 1]: 0 at 0 and 1 at 1; back, elastic and
// bounce curves leave [0, 1] in between.
float Evaluate(Ease ease, float t);

template <>
struct EnumNames<Ease> {
    // 31 is Linear plus ten families of three. Too many entries fail to compile, but too few
    // compile silently, and the spare slots hold an empty name paired with Linear.
    static constexpr std::array<std::pair<std::string_view, Ease>, 31> values{{
        {"Linear", Ease::Linear},           {"InSine", Ease::InSine},
        {"OutSine", Ease::OutSine},         {"InOutSine", Ease::InOutSine},
        {"InQuad", Ease::InQuad},           {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},     {"InCubic", Ease::InCubic},
        {"OutCubic", Ease::OutCubic},       {"InOutCubic", Ease::InOutCubic},
        {"InQuart", Ease::InQuart},         {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart},   {"InQuint", Ease::InQuint},
        {"OutQuint", Ease::OutQuint},       {"InOutQuint", Ease::InOutQuint},
        {"InExpo", Ease::InExpo},           {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo},     {"InCirc", Ease::InCirc},
        {"OutCirc", Ease::OutCirc},         {"InOutCirc", Ease::InOutCirc},
        {"InBack", Ease::InBack},           {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},     {"InElastic", Ease::InElastic},
        {"OutElastic", Ease::OutElastic},   {"InOutElastic", Ease::InOutElastic},
        {"InBounce", Ease::InBounce},       {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    }};
};

}  // namespace Engine
