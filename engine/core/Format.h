#pragma once
// Label formatting with the patterns the game's texts use: "{0}", "{0:0}", "{0:0.0}", "{0:0.00}", "{1:0.000}".
// Numbers use the invariant culture and round the exact value half away from zero (2.25 with "0.0" reads
// "2.3"), which printf does not do. "{{" and "}}" stand for literal braces.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vk {

using FormatArg = std::variant<long long, double, std::string>;

// Fixed-point text of v with `decimals` places, half away from zero on the exact binary value.
std::string FormatFixed(double v, int decimals);

std::string FormatWith(std::string_view pattern, const std::vector<FormatArg>& args);

namespace detail {
inline FormatArg ToFormatArg(int v) { return static_cast<long long>(v); }
inline FormatArg ToFormatArg(long v) { return static_cast<long long>(v); }
inline FormatArg ToFormatArg(long long v) { return v; }
inline FormatArg ToFormatArg(unsigned v) { return static_cast<long long>(v); }
inline FormatArg ToFormatArg(unsigned long v) { return static_cast<long long>(v); }
inline FormatArg ToFormatArg(float v) { return static_cast<double>(v); }
inline FormatArg ToFormatArg(double v) { return v; }
inline FormatArg ToFormatArg(const char* v) { return std::string(v); }
inline FormatArg ToFormatArg(std::string_view v) { return std::string(v); }
inline FormatArg ToFormatArg(const std::string& v) { return v; }
} // namespace detail

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args)
{
    return FormatWith(pattern, std::vector<FormatArg>{detail::ToFormatArg(args)...});
}

} // namespace vk
