/*
 * Turns event parameter values held in std::any into JSON for the backend and text for the log.
 * EventValueText builds on EventValueJson, so both accept the same types and throw the same
 * exception for others.
 */
#include "src/backend/EventParams.h"

#include <cstdint>

#include <fmt/format.h>

namespace Rollshot::Backend {
namespace {

// Matches the exact type, without conversion: a char or an empty any finds no branch and ends in
// std::bad_any_cast.
template <typename T>
bool Is(const std::any& value) {
    return value.type() == typeid(T);
}

}  // namespace

nlohmann::json EventValueJson(const std::any& value) {
    if (Is<int>(value))
        return std::any_cast<int>(value);
    if (Is<long>(value))
        return std::any_cast<long>(value);
    if (Is<long long>(value))
        return std::any_cast<long long>(value);
    if (Is<unsigned>(value))
        return std::any_cast<unsigned>(value);
    if (Is<unsigned long>(value))
        return std::any_cast<unsigned long>(value);
    if (Is<unsigned long long>(value))
        return std::any_cast<unsigned long long>(value);
    if (Is<short>(value))
        return std::any_cast<short>(value);
    if (Is<float>(value))
        return std::any_cast<float>(value);
    if (Is<double>(value))
        return std::any_cast<double>(value);
    if (Is<bool>(value))
        return std::any_cast<bool>(value) ? "true" : "false";
    if (Is<const char*>(value))
        return std::string(std::any_cast<const char*>(value));
    return std::any_cast<std::string>(value);  // throws for any other type
}

std::string EventValueText(const std::any& value) {
    nlohmann::json json = EventValueJson(value);
    if (json.is_string()) {
        return json.get<std::string>();
    }
    // For NaN and infinity dump would write null; fmt prints them by name.
    if (json.is_number_float()) {
        return fmt::format("{}", json.get<double>());
    }
    return json.dump();
}

}  // namespace Rollshot::Backend
