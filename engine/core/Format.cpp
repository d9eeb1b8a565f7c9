#include "engine/core/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace vk {

namespace {

// Digits of a number on the stack when they fit (every number the game shows), else on the heap.
class DigitBuffer {
public:
    explicit DigitBuffer(std::size_t size) : data_(size <= sizeof local_ ? local_ : (heap_ = std::make_unique<char[]>(size)).get()) {}
    char* data() { return data_; }

private:
    char local_[512];
    std::unique_ptr<char[]> heap_;
    char* data_;
};

} // namespace

void AppendFixed(std::string& out, double v, int decimals)
{
    if (std::isnan(v)) {
        out += "NaN";
        return;
    }
    if (std::isinf(v)) {
        out += v > 0 ? "Infinity" : "-Infinity";
        return;
    }
    if (decimals < 0)
        decimals = 0;
    // glibc prints the exact decimal expansion of the double, so extra digits let us round it ourselves.
    // Sized from the first call: a very large value or a long pattern must not be cut off.
    const int precision = decimals + 30;
    const auto printed = static_cast<std::size_t>(std::snprintf(nullptr, 0, "%.*f", precision, std::fabs(v)));
    DigitBuffer text(printed + 1);
    std::snprintf(text.data(), printed + 1, "%.*f", precision, std::fabs(v));
    const std::string_view digits(text.data(), printed);
    const auto dot = digits.find('.');
    const std::string_view intPart = digits.substr(0, dot);
    const std::string_view frac = dot == std::string_view::npos ? std::string_view() : digits.substr(dot + 1);
    const auto places = static_cast<std::size_t>(decimals);
    const bool roundUp = frac.size() > places && frac[places] >= '5';
    // The kept digits without the point, with room in front for a carry into a new digit.
    DigitBuffer kept(intPart.size() + places + 1);
    char* all = kept.data() + 1;
    std::size_t length = intPart.size();
    std::memcpy(all, intPart.data(), intPart.size());
    for (std::size_t i = 0; i < places; ++i)
        all[length++] = i < frac.size() ? frac[i] : '0';
    if (roundUp) {
        std::size_t i = length;
        while (i > 0 && all[i - 1] == '9')
            all[--i] = '0';
        if (i > 0) {
            ++all[i - 1];
        } else {
            *--all = '1';
            ++length;
        }
    }
    const std::string_view rounded(all, length);
    const bool isZero = rounded.find_first_not_of('0') == std::string_view::npos;
    if (v < 0 && !isZero)
        out += '-';
    out += rounded.substr(0, length - places);
    if (places > 0) {
        out += '.';
        out += rounded.substr(length - places);
    }
}

std::string FormatFixed(double v, int decimals)
{
    std::string out;
    AppendFixed(out, v, decimals);
    return out;
}

namespace {

void AppendArgWithSpec(std::string& out, const FormatArgView& arg, std::string_view spec)
{
    using Kind = FormatArgView::Kind;
    if (arg.kind == Kind::Text) {
        out += arg.text;
        return;
    }
    const double value = arg.kind == Kind::Integer ? static_cast<double>(arg.integer) : arg.real;
    if (spec.empty()) {
        char buf[64];
        if (arg.kind == Kind::Integer) {
            const auto end = std::to_chars(buf, buf + sizeof buf, arg.integer).ptr;
            out.append(buf, end);
            return;
        }
        // Shortest text that reads back as the same float, as the invariant "G" format gives for floats.
        for (int precision = 1; precision <= 17; ++precision) {
            std::snprintf(buf, sizeof buf, "%.*g", precision, value);
            if (static_cast<float>(std::strtod(buf, nullptr)) == static_cast<float>(value))
                break;
        }
        out += buf;
        return;
    }
    // Only "0", "0.0", "0.00", ... custom patterns are used by the game.
    int decimals = 0;
    const auto dot = spec.find('.');
    if (dot != std::string_view::npos)
        decimals = static_cast<int>(spec.size() - dot - 1);
    AppendFixed(out, value, decimals);
}

} // namespace

std::string FormatWith(std::string_view pattern, const std::vector<FormatArg>& args)
{
    std::vector<FormatArgView> views;
    views.reserve(args.size());
    for (const FormatArg& a : args) {
        if (const auto* i = std::get_if<long long>(&a))
            views.push_back(detail::ToArgView(*i));
        else if (const auto* d = std::get_if<double>(&a))
            views.push_back(detail::ToArgView(*d));
        else
            views.push_back(detail::ToArgView(std::get<std::string>(a)));
    }
    std::string out;
    AppendFormatted(out, pattern, views.data(), views.size());
    return out;
}

void AppendFormatted(std::string& out, std::string_view pattern, const FormatArgView* args, std::size_t count)
{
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
            if (d < '0' || d > '9' || index > count) {
                valid = false;
                break;
            }
            index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (valid && index < count)
            AppendArgWithSpec(out, args[index], spec);
        else
            out += pattern.substr(i, close - i + 1);
        i = close;
    }
}

} // namespace vk
