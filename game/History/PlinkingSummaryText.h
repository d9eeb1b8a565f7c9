#pragma once
// The stored text form of a round's plinking summaries, kept in its round history record:
// {"entries":[{"label":"Popper","pointsPerHit":25,"hitCount":3,"isDoublePoints":false},...]} written
// compactly, "" for none. Reading also accepts the older "hits x points" form ("3x25|2x80").
#include "Range/PlinkingTargetSummary.h"

#include <string>
#include <string_view>
#include <vector>

namespace velkaro::RuntimeBootstrap {

std::string SerializePlinkingSummary(const std::vector<PlinkingTargetSummary>& summaries);
// The entries that can be read (possibly none); one warning when text that looks like JSON does not
// parse. Labels are trimmed ("Target {n}" when blank), points at least 1, hits at least 0.
std::vector<PlinkingTargetSummary> DeserializePlinkingSummary(std::string_view text);

} // namespace velkaro::RuntimeBootstrap
