/*
 * Defines the array test where the JSON library is included.
 */
#include "engine/render/FloatRange.h"

#include <nlohmann/json.hpp>

namespace Engine {

bool FieldCodec<FloatRange>::IsArray(const Json& v) {
    return v.is_array();
}

}  // namespace Engine
