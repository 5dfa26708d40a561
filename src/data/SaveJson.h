#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Rollshot::Data {

// What save records are written as: members in the order they are set.
using SaveJson = nlohmann::ordered_json;

// A single-precision value as it is written: the shortest text that reads back the same float,
// whole values with a decimal point ("0.1", "120.0", "16777216.0").
double StoredFloat(float value);

// Compact JSON text with a decimal point in every number written in exponent form: "1e+30"
// becomes "1.0e+30", as whole values below the exponent range are written "120.0".
std::string WithDecimalPoints(std::string text);

// Readers of stored values. `where` names the value for messages ("Heroes[\"ranger\"].Level");
// a value of the wrong kind or out of range throws SaveFormatError.
namespace SaveValue {
int ReadInt32(const nlohmann::json& value, std::string_view where);
float ReadFloat(const nlohmann::json& value, std::string_view where);
std::string ReadString(const nlohmann::json& value, std::string_view where);
const nlohmann::json& ReadObject(const nlohmann::json& value, std::string_view where);
// "Heroes" + "ranger" -> "Heroes[\"ranger\"]".
std::string Member(std::string_view where, std::string_view key);
}  // namespace SaveValue

}  // namespace Rollshot::Data
