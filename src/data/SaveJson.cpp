/*
 * Converts single values between C++ and JSON for the save records. The readers check kind and
 * range and throw a SaveFormatError that names the value's place, a path that callers extend with
 * Member for nested values. Floats and exponents get extra care so that the stored text stays
 * short and regular.
 */
#include "src/data/SaveJson.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

#include "src/data/Save.h"

namespace Rollshot::Data {

// Widening 0.1f directly would print as 0.10000000149011612; going through the text "0.1" gives a
// double that prints as 0.1.
double StoredFloat(float value) {
    // The double nearest to the float's shortest decimal text prints as that text.
    return std::strtod(fmt::format("{}", value).c_str(), nullptr);
}

// Expects finished JSON text and changes only numbers that have an exponent but no point: 1e+20
// becomes 1.0e+20, while 1.5e+20 and 12 stay. Strings are copied as they are, so an id such as
// "1e5" is not altered.
std::string WithDecimalPoints(std::string text) {
    std::string out;
    out.reserve(text.size() + 8);
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            out += c;
            // The character after a backslash is copied along with it, so an escaped quote does
            // not end the string.
            if (c == '\\' && i + 1 < text.size()) {
                out += text[++i];
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        if (c == '"') {
            inString = true;
            out += c;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            size_t end = text.find_first_not_of("0123456789+-.eE", i);
            std::string_view number(text.data() + i,
                                    (end == std::string::npos ? text.size() : end) - i);
            size_t e = number.find_first_of("eE");
            if (e != std::string_view::npos && number.find('.') == std::string_view::npos) {
                out.append(number.substr(0, e));
                out += ".0";
                out.append(number.substr(e));
            } else {
                out.append(number);
            }
            // The loop's own increment takes the last step: for the five characters of 1e+20, i
            // moves by 4 here and by 1 there.
            i += number.size() - 1;
            continue;
        }
        out += c;
    }
    return out;
}

namespace SaveValue {
namespace {

// A short picture of a stored value for messages.
std::string Shown(const nlohmann::json& value) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Text over 40 bytes is cut to 37 plus the three dots, so the result is 40 at most.
    if (text.size() > 40) {
        text = text.substr(0, 37) + "...";
    }
    return text;
}

[[noreturn]] void Wrong(std::string_view where, std::string_view expected,
                        const nlohmann::json& value) {
    throw SaveFormatError(fmt::format("{}: expected {}, found {}", where, expected, Shown(value)));
}

}  // namespace

int ReadInt32(const nlohmann::json& value, std::string_view where) {
    constexpr auto lowest = std::numeric_limits<std::int32_t>::min();
    constexpr auto highest = std::numeric_limits<std::int32_t>::max();
    // Must come before the signed case, because the library also reports unsigned numbers as
    // integers: 18446744073709551615 read as signed would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(highest)) {
            return static_cast<int>(number);
        }
    } else if (value.is_number_integer()) {
        auto number = value.get<std::int64_t>();
        if (number >= lowest && number <= highest) {
            return static_cast<int>(number);
        }
    } else if (value.is_number_float()) {
        // Other writers may store whole numbers as 3.0.
        double number = value.get<double>();
        // Accepts 3.0 but not 3.5; the range is checked before the cast, which is undefined for a
        // double that does not fit.
        if (std::trunc(number) == number && number >= lowest && number <= highest) {
            return static_cast<int>(number);
        }
    }
    Wrong(where, "a 32-bit integer", value);
}

float ReadFloat(const nlohmann::json& value, std::string_view where) {
    if (value.is_number()) {
        double number = value.get<double>();
        constexpr double largest = std::numeric_limits<float>::max();
        // Texts a little above the largest float ("3.4028235e+38", as it is written) round to
        // it; from halfway to the next power of two on they would be infinite.
        constexpr double roundsToLargest = 0x1.ffffffp+127;
        if (std::fabs(number) <= largest) {
            return static_cast<float>(number);
        }
        // The sign is carried over, so -3.4028235e+38 becomes the lowest finite float.
        if (std::fabs(number) < roundsToLargest) {
            return static_cast<float>(std::copysign(largest, number));
        }
    }
    Wrong(where, "a single-precision number", value);
}

std::string ReadString(const nlohmann::json& value, std::string_view where) {
    if (!value.is_string()) {
        Wrong(where, "a string", value);
    }
    return value.get<std::string>();
}

// Returns the argument itself, so the result is valid only as long as the value passed in.
const nlohmann::json& ReadObject(const nlohmann::json& value, std::string_view where) {
    if (!value.is_object()) {
        Wrong(where, "an object", value);
    }
    return value;
}

// Dumping the key as JSON adds the quotes and escapes special characters: "Heroes" and "a" give
// Heroes["a"], and a further call with "Level" gives Heroes["a"]["Level"].
std::string Member(std::string_view where, std::string_view key) {
    std::string quoted = nlohmann::json(std::string(key))
                             .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return fmt::format("{}[{}]", where, quoted);
}

}  // namespace SaveValue
}  // namespace Rollshot::Data
