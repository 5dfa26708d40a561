#pragma once

#include <cmath>

namespace Rollshot::Toolbox {

class MathUtils {
public:
    // The remainder of x by m brought into [0, m): Mod(-30, 360) is 330.
    static float Mod(float x, float m) { return std::fmod(std::fmod(x, m) + m, m); }
};

}  // namespace Rollshot::Toolbox
