/*
 * Turns a round's target summaries into one JSON text and back. Reading tries the JSON form when
 * the trimmed text begins with '{' and goes on to the older form when that yields no list. Fields
 * that are missing or out of range are replaced by usable values, while items that cannot be read
 * at all are skipped, so one bad item does not cost the others.
 */
#include "History/PlinkingSummaryText.h"

#include "Content/IdText.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace velkaro::RuntimeBootstrap {

namespace {

using Json = nlohmann::ordered_json;

std::string NumberedTargetLabel(std::size_t index) { return vk::Format("Target {0}", static_cast<long long>(index + 1)); }

// A stored number as an int, saturating; 0 for anything that is not a number.
int StoredInt(const Json& entry, const char* key)
{
    // Unsigned is tested first because the library's is_number_integer is true for unsigned values
    // too, and one above the signed 64-bit maximum would turn negative there. 3000000000 reads as
    // 2147483647, and 2.9 as 2.
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number())
        return 0;
    if (it->is_number_unsigned())
        return static_cast<int>(std::min<std::uint64_t>(it->get<std::uint64_t>(), std::numeric_limits<int>::max()));
    if (it->is_number_integer())
        return static_cast<int>(std::clamp<std::int64_t>(it->get<std::int64_t>(), std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    const double v = it->get<double>();
    if (!std::isfinite(v))
        return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

std::optional<int> ParseLegacyInt(std::string_view text)
{
    const std::string trimmed = TrimText(text);
    std::string_view digits = trimmed;
    // from_chars takes a leading '-' but not a '+', so the plus is removed by hand.
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be used up: "25a" is refused. A number too big for int is refused as
    // well, unlike in StoredInt, which saturates.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The loop runs one step past the end to close the last part: "a||b" gives "a", "" and "b",
    // and an empty text gives one empty part. The parts are views, so the text must outlive them.
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

// The JSON form; absent when the text is not an object with an "entries" array.
std::optional<std::vector<PlinkingTargetSummary>> ReadJsonForm(const std::string& text)
{
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        vk::Log::Warning("RuntimeBootstrap", std::string("Failed to parse plinking summary json: ") + e.what());
        return std::nullopt;
    }
    if (!root.is_object())
        return std::nullopt;
    const auto entries = root.find("entries");
    if (entries == root.end() || !entries->is_array())
        return std::nullopt;
    // An empty "entries" array yields an empty list, not an absent one, so the caller does not try
    // the older form.
    std::vector<PlinkingTargetSummary> out;
    for (std::size_t n = 0; n < entries->size(); ++n) {
        const Json& entry = (*entries)[n];
        if (!entry.is_object())
            continue;
        PlinkingTargetSummary summary;
        const auto label = entry.find("label");
        summary.label = label != entry.end() && label->is_string() ? TrimText(label->get_ref<const std::string&>()) : "";
        // The number is the item's place in the array, counting skipped items: a blank label in
        // the third item becomes "Target 3" even if the second was not an object.
        if (summary.label.empty())
            summary.label = NumberedTargetLabel(n);
        summary.pointsPerHit = std::max(StoredInt(entry, "pointsPerHit"), 1);
        summary.hitCount = std::max(StoredInt(entry, "hitCount"), 0);
        const auto doublePoints = entry.find("isDoublePoints");
        summary.isDoublePoints = doublePoints != entry.end() && doublePoints->is_boolean() && doublePoints->get<bool>();
        out.push_back(std::move(summary));
    }
    return out;
}

} // namespace

std::string SerializePlinkingSummary(const std::vector<PlinkingTargetSummary>& summaries)
{
    if (summaries.empty())
        return "";
    Json entries = Json::array();
    for (const PlinkingTargetSummary& s : summaries)
        entries.push_back(Json{{"label", s.label}, {"pointsPerHit", s.pointsPerHit}, {"hitCount", s.hitCount},
                               {"isDoublePoints", s.isDoublePoints}});
    Json root;
    root["entries"] = std::move(entries);
    // Labels come from asset display names; invalid UTF-8 must not make the round unrecordable.
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::vector<PlinkingTargetSummary> DeserializePlinkingSummary(std::string_view text)
{
    const std::string trimmed = TrimText(text);
    if (trimmed.empty())
        return {};
    if (trimmed.front() == '{')
        if (auto entries = ReadJsonForm(trimmed))
            return std::move(*entries);

    std::vector<PlinkingTargetSummary> out;
    // "3x25|2x80" becomes Target 1 with 3 hits at 25 points and Target 2 with 2 hits at 80. Blank
    // or malformed parts are skipped but still use up their number.
    const auto parts = Split(text, '|');
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (IsBlankText(parts[i]))
            continue;
        const auto pieces = Split(parts[i], 'x');
        if (pieces.size() != 2)
            continue;
        const auto hits = ParseLegacyInt(pieces[0]), points = ParseLegacyInt(pieces[1]);
        if (!hits || !points)
            continue;
        // The text holds hits before points, while the summary is filled with points first. This
        // form has no mark for double points, hence false.
        out.push_back({NumberedTargetLabel(i), std::max(*points, 1), std::max(*hits, 0), false});
    }
    return out;
}

} // namespace velkaro::RuntimeBootstrap
