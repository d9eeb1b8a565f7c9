// The plinking summary text kept in a history record: reading any text gives entries within their
// stated bounds, and the written form of those entries reads back as the same entries.
#include "FuzzWorld.h"

#include "History/PlinkingSummaryText.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace velkaro::RuntimeBootstrap;
    (void)velkaro::fuzz::FuzzWorld::Get();
    const auto summaries = DeserializePlinkingSummary(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& summary : summaries)
        if (summary.pointsPerHit < 1 || summary.hitCount < 0 || summary.label.empty())
            __builtin_trap();
    const std::string text = SerializePlinkingSummary(summaries);
    const auto reread = DeserializePlinkingSummary(text);
    if (reread.size() != summaries.size() || SerializePlinkingSummary(reread) != text)
        __builtin_trap();
    return 0;
}
