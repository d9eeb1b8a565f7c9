// The history file as the player's disk might hold it: parsing never crashes, keeps at most the 120
// entries a history holds, and whatever it reads survives a write and a second read unchanged as a
// regular history (nothing recorded is lost by a save, and a rewritten file has no faults left).
#include "FuzzWorld.h"

#include "History/RoundHistory.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    using namespace velkaro::RuntimeBootstrap;
    (void)velkaro::fuzz::FuzzWorld::Get();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using Shape = RoundHistoryRead::Shape;
    const RoundHistoryRead read = ParseRoundHistory(text);
    if (read.entries.size() > static_cast<size_t>(MaxRoundHistoryEntries))
        __builtin_trap();
    if (read.shape != Shape::Regular && read.shape != Shape::Irregular) {
        if (!read.entries.empty())
            __builtin_trap();
        return 0;
    }
    // What was read is written in the regular shape, and reads back the same.
    const std::string saved = SerializeRoundHistory(read.entries, false);
    const RoundHistoryRead reread = ParseRoundHistory(saved);
    if (reread.shape != Shape::Regular || reread.entries.size() != read.entries.size())
        __builtin_trap();
    if (SerializeRoundHistory(reread.entries, false) != saved)
        __builtin_trap();
    return 0;
}
