/*
 * Trims and compares ids without copying them; TrimView does the trimming that the other helpers
 * build on.
 */
#include "Content/IdText.h"

#include <algorithm>
#include <cctype>

namespace velkaro {

namespace {

// The cast matters: a negative char passed to std::isspace is undefined behaviour.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

} // namespace

std::string_view TrimView(std::string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string TrimText(std::string_view text) { return std::string(TrimView(text)); }

bool IsBlankText(std::string_view text) { return TrimView(text).empty(); }

bool IdsMatch(std::string_view a, std::string_view b)
{
    a = TrimView(a);
    b = TrimView(b);
    // Given both ends, std::equal also compares lengths, so "b6" differs from "b66". Two blank ids
    // match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace velkaro
