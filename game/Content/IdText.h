#pragma once
// Catalog keys (level, target and course ids) are compared trimmed and ignoring case, and the same
// rule holds for stored ids read back from the settings store. These helpers are that rule.
#include <string>
#include <string_view>

namespace velkaro {

// The text without leading and trailing white space (the view looks into the given text).
std::string TrimText(std::string_view text);
std::string_view TrimView(std::string_view text);
bool IsBlankText(std::string_view text);
// Whether the two ids are equal once trimmed, ignoring ASCII case.
bool IdsMatch(std::string_view a, std::string_view b);

} // namespace velkaro
