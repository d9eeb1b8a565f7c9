#pragma once
// Label formatting with the patterns the game's texts use: "{0}", "{0:0}", "{0:0.0}", "{0:0.00}", "{1:0.000}".
// Numbers use the invariant culture and round the exact value half away from zero (2.25 with "0.0" reads
// "2.3"), which printf does not do. "{{" and "}}" stand for literal braces.
// FormatTo writes into a string the caller keeps, and allocates only when that string must grow, so a
// display that reformats a changing value every frame need not allocate.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vk {

using FormatArg = std::variant<long long, double, std::string>;

// An argument as FormatTo reads it: a number or a view of text that outlives the call.
struct FormatArgView {
    enum class Kind : unsigned char { None, Integer, Real, Text };
    Kind kind = Kind::None;
    long long integer = 0;
    double real = 0;
    std::string_view text;
};

// Fixed-point text of v with `decimals` places, half away from zero on the exact binary value.
std::string FormatFixed(double v, int decimals);
void AppendFixed(std::string& out, double v, int decimals);

std::string FormatWith(std::string_view pattern, const std::vector<FormatArg>& args);
// Appends the pattern with its fields filled from args[0..count).
void AppendFormatted(std::string& out, std::string_view pattern, const FormatArgView* args, std::size_t count);

namespace detail {
inline FormatArgView ToArgView(long long v) { return {FormatArgView::Kind::Integer, v, 0, {}}; }
inline FormatArgView ToArgView(int v) { return ToArgView(static_cast<long long>(v)); }
inline FormatArgView ToArgView(long v) { return ToArgView(static_cast<long long>(v)); }
inline FormatArgView ToArgView(unsigned v) { return ToArgView(static_cast<long long>(v)); }
inline FormatArgView ToArgView(unsigned long v) { return ToArgView(static_cast<long long>(v)); }
inline FormatArgView ToArgView(double v) { return {FormatArgView::Kind::Real, 0, v, {}}; }
inline FormatArgView ToArgView(float v) { return ToArgView(static_cast<double>(v)); }
inline FormatArgView ToArgView(std::string_view v) { return {FormatArgView::Kind::Text, 0, 0, v}; }
inline FormatArgView ToArgView(const char* v) { return ToArgView(std::string_view(v)); }
inline FormatArgView ToArgView(const std::string& v) { return ToArgView(std::string_view(v)); }
} // namespace detail

// out becomes the formatted text (its storage is reused).
template <typename... Args>
void FormatTo(std::string& out, std::string_view pattern, const Args&... args)
{
    const FormatArgView views[sizeof...(Args) + 1] = {detail::ToArgView(args)..., FormatArgView{}};
    out.clear();
    AppendFormatted(out, pattern, views, sizeof...(Args));
}

template <typename... Args>
std::string Format(std::string_view pattern, const Args&... args)
{
    std::string out;
    FormatTo(out, pattern, args...);
    return out;
}

} // namespace vk
