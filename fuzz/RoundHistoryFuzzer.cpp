// The history file as the player's disk might hold it: parsing never crashes, and whatever parses
// survives a write and a second read unchanged (nothing recorded is lost by a save).
#include "FuzzWorld.h"

#include "App/RoundHistory.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace velkaro::RuntimeBootstrap;
    (void)velkaro::fuzz::FuzzWorld::Get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<velkaro::RoundHistoryEntryData> entries;
    std::string error;
    if (!ParseRoundHistory(text, entries, error))
        return 0;
    const std::string saved = SerializeRoundHistory(entries, false);
    std::vector<velkaro::RoundHistoryEntryData> reread;
    if (!ParseRoundHistory(saved, reread, error) || reread.size() != entries.size())
        __builtin_trap();
    if (SerializeRoundHistory(reread, false) != saved)
        __builtin_trap();
    return 0;
}
