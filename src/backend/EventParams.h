#pragma once

#include <any>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Rollshot::Backend {

// Parameters of an analytics event: names with values of any of the number types, bool, or text
// (std::string, const char*). Another type throws std::bad_any_cast.
using EventParamPairs = std::vector<std::pair<std::string, std::any>>;
using EventParamMap = std::map<std::string, std::any>;

// The value as the backend takes it: a number or a string (bool as "true"/"false").
nlohmann::json EventValueJson(const std::any& value);
// The value's text form, as the log shows it.
std::string EventValueText(const std::any& value);

}  // namespace Rollshot::Backend
