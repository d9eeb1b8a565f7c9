#include "engine/core/Format.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace vk {

std::string FormatFixed(double v, int decimals)
{
    if (std::isnan(v))
        return "NaN";
    if (std::isinf(v))
        return v > 0 ? "Infinity" : "-Infinity";
    if (decimals < 0)
        decimals = 0;
    // glibc prints the exact decimal expansion of the double, so extra digits let us round it ourselves.
    // Sized from the first call: a very large value or a long pattern must not be cut off.
    const int precision = decimals + 30;
    std::string digits(static_cast<size_t>(std::snprintf(nullptr, 0, "%.*f", precision, std::fabs(v))), '\0');
    std::snprintf(digits.data(), digits.size() + 1, "%.*f", precision, std::fabs(v));
    const auto dot = digits.find('.');
    std::string intPart = digits.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    const bool roundUp = frac.size() > static_cast<size_t>(decimals) && frac[decimals] >= '5';
    frac.resize(decimals);
    std::string all = intPart + frac;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        while (i >= 0) {
            if (all[i] == '9') {
                all[i] = '0';
                --i;
            } else {
                ++all[i];
                break;
            }
        }
        if (i < 0)
            all.insert(all.begin(), '1');
    }
    std::string out = all.substr(0, all.size() - decimals);
    if (decimals > 0)
        out += "." + all.substr(all.size() - decimals);
    const bool isZero = out.find_first_not_of("0.") == std::string::npos;
    if (v < 0 && !isZero)
        out.insert(out.begin(), '-');
    return out;
}

namespace {

std::string FormatArgWithSpec(const FormatArg& arg, std::string_view spec)
{
    if (const auto* s = std::get_if<std::string>(&arg))
        return *s;
    const double value = std::holds_alternative<long long>(arg) ? static_cast<double>(std::get<long long>(arg))
                                                                : std::get<double>(arg);
    if (spec.empty()) {
        if (std::holds_alternative<long long>(arg))
            return std::to_string(std::get<long long>(arg));
        // Shortest text that reads back as the same float, as the invariant "G" format gives for floats.
        char buf[64];
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*g", precision, value);
            if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(value))
                break;
        }
        return buf;
    }
    // Only "0", "0.0", "0.00", ... custom patterns are used by the game.
    int decimals = 0;
    const auto dot = spec.find('.');
    if (dot != std::string_view::npos)
        decimals = static_cast<int>(spec.size() - dot - 1);
    return FormatFixed(value, decimals);
}

} // namespace

std::string FormatWith(std::string_view pattern, const std::vector<FormatArg>& args)
{
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '{' && i + 1 < pattern.size() && pattern[i + 1] == '{') {
            out += '{';
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
            out += '}';
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const auto close = pattern.find('}', i);
        if (close == std::string_view::npos) {
            out += pattern.substr(i);
            break;
        }
        const std::string_view field = pattern.substr(i + 1, close - i - 1);
        const auto colon = field.find(':');
        const std::string_view indexText = field.substr(0, colon);
        const std::string_view spec = colon == std::string_view::npos ? std::string_view() : field.substr(colon + 1);
        size_t index = 0;
        bool valid = !indexText.empty();
        for (char d : indexText) {
            // Beyond the arguments there is nothing to find; stopping there also keeps index from wrapping.
            if (d < '0' || d > '9' || index > args.size()) {
                valid = false;
                break;
            }
            index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (valid && index < args.size())
            out += FormatArgWithSpec(args[index], spec);
        else
            out += pattern.substr(i, close - i + 1);
        i = close;
    }
    return out;
}

} // namespace vk
