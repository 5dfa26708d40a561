#include "engine/ui/TextFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine::UI {
namespace {

bool IsDigitPattern(std::string_view pattern) {
    return !pattern.empty() && pattern.find_first_not_of("0#,.") == std::string_view::npos;
}

std::string DigitPattern(double value, std::string_view pattern) {
    size_t dot = pattern.find('.');
    std::string_view whole = pattern.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? "" : pattern.substr(dot + 1);
    int minWhole = 0;
    for (char c : whole) {
        minWhole += c == '0';
    }
    bool group = whole.find(',') != std::string_view::npos;
    auto minDecimals = static_cast<int>(std::count(fraction.begin(), fraction.end(), '0'));
    auto maxDecimals = static_cast<int>(std::count_if(fraction.begin(), fraction.end(),
                                                      [](char c) { return c == '0' || c == '#'; }));
    // Halves round away from zero, as players expect of a shown number.
    double scale = std::pow(10.0, maxDecimals);
    double rounded = std::round(std::fabs(value) * scale) / scale;
    bool negative = value < 0 && rounded != 0;
    std::string digits = fmt::format("{:.{}f}", rounded, maxDecimals);
    std::string integer = digits.substr(0, digits.find('.'));
    std::string decimals = maxDecimals > 0 ? digits.substr(digits.find('.') + 1) : std::string();
    while (static_cast<int>(decimals.size()) > minDecimals && decimals.back() == '0') {
        decimals.pop_back();
    }
    if (integer == "0" && minWhole == 0) {
        integer.clear();
    }
    // Leading zeros up to the pattern's digits, then the thousands separators, built afresh.
    std::string padded(
        static_cast<size_t>(std::max(0, minWhole - static_cast<int>(integer.size()))), '0');
    padded += integer;
    std::string grouped;
    for (size_t i = 0; i < padded.size(); ++i) {
        if (group && i > 0 && (padded.size() - i) % 3 == 0) {
            grouped += ',';
        }
        grouped += padded[i];
    }
    integer = grouped;
    std::string out = negative ? "-" : "";
    out += integer;
    if (!decimals.empty()) {
        out += '.';
        out += decimals;
    }
    return out.empty() || out == "-" ? "0" : out;
}

std::string One(const LabelArg& arg, std::string_view pattern) {
    if (IsDigitPattern(pattern)) {
        if (std::holds_alternative<std::string>(arg)) {
            return std::get<std::string>(arg);
        }
        double v = std::visit(
            [](const auto& n) -> double {
                if constexpr (std::is_arithmetic_v<std::decay_t<decltype(n)>>) {
                    return static_cast<double>(n);
                } else {
                    return 0.0;
                }
            },
            arg);
        return DigitPattern(v, pattern);
    }
    std::string f = pattern.empty() ? "{}" : "{:" + std::string(pattern) + "}";
    return std::visit([&](const auto& v) { return fmt::format(fmt::runtime(f), v); }, arg);
}

}  // namespace

std::string FormatLabelArgs(std::string_view format, std::span<const LabelArg> args) {
    auto fail = [&](const std::string& why) {
        throw std::invalid_argument("label format \"" + std::string(format) + "\": " + why);
    };
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < format.size() && format[i + 1] == '}') {
                out += '}';
                ++i;
                continue;
            }
            fail("a '}' without its '{'");
        }
        if (c != '{') {
            out += c;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            fail("a '{' without its '}'");
        }
        std::string_view inside = format.substr(i + 1, close - i - 1);
        size_t colon = inside.find(':');
        std::string_view index = inside.substr(0, colon);
        std::string_view pattern =
            colon == std::string_view::npos ? std::string_view() : inside.substr(colon + 1);
        size_t n = 0;
        if (index.empty() || index.find_first_not_of("0123456789") != std::string_view::npos) {
            fail("\"{" + std::string(inside) + "}\" does not start with a value's number");
        }
        for (char d : index) {
            n = n * 10 + static_cast<size_t>(d - '0');
        }
        if (n >= args.size()) {
            fail("value {" + std::to_string(n) + "} was not given (" + std::to_string(args.size()) +
                 " given)");
        }
        try {
            out += One(args[n], pattern);
        } catch (const fmt::format_error& e) {
            fail(std::string("\"{") + std::string(inside) + "}\": " + e.what());
        }
        i = close;
    }
    return out;
}

}  // namespace Engine::UI
