#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Engine::UI {

// A float stays a float so that it prints as the shortest text that reads back as that float
// (27.6f is "27.6", not the "27.599998474121094" of its double).
using LabelArg = std::variant<long long, float, double, std::string>;

// Fills an authored label used as a format string: "{0}" is the first value, "{1:0.00}" the
// second with two decimals; "{{" and "}}" are braces. A pattern made of '0', '#', ',' and
// '.' is a digit pattern ('0' a digit always shown, '#' one shown when needed, ',' thousands
// separators, '.' the decimal point: "##0" rounds to a whole number, "0.0" keeps one decimal);
// any other one is fmt's ("{0:>5}"). Throws std::invalid_argument naming the format when it is
// broken or names a value that was not given.
std::string FormatLabelArgs(std::string_view format, std::span<const LabelArg> args);

template <typename T>
LabelArg ToLabelArg(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return std::string(value ? "True" : "False");
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
        return static_cast<long long>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return value;
    } else if constexpr (std::is_floating_point_v<T>) {
        return static_cast<double>(value);
    } else {
        return std::string(std::string_view(value));
    }
}

template <typename... Args>
std::string FormatLabel(std::string_view format, const Args&... args) {
    std::array<LabelArg, sizeof...(Args)> values{ToLabelArg(args)...};
    return FormatLabelArgs(format, values);
}

}  // namespace Engine::UI
