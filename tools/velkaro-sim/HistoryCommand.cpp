// History mode: print the round history stored in the data directory as one JSON line, in the file's
// own form ({"entries":[...]}, newest first). Reading changes nothing on disk, not even a damaged file.
//   velkaro-sim --history [--data-dir DIR]
// A file that cannot be read as a history is named on stderr with the reason and exits with code 1.
#include "SimCommand.h"
#include "SimSession.h"

#include "App/RoundHistory.h"

#include <iostream>

namespace velkaro::sim {
namespace {

int RunHistory(const std::vector<std::string>& argv)
{
    SimArgs args;
    std::string error;
    if (!args.Parse(argv, {{"--history", 0}, {"--data-dir", 1}}, error))
        return UsageError(error);
    if (!args.words().empty())
        return UsageError("unknown argument " + args.words().front());

    SimSession session(args.GetOr("--data-dir", ""));
    std::vector<RoundHistoryEntryData> entries;
    if (!RuntimeBootstrap::ReadRoundHistoryFile(entries, error)) {
        std::cerr << "[history] " << RuntimeBootstrap::GetRoundHistoryFilePath().string() << ": " << error << std::endl;
        return 1;
    }
    std::cout << RuntimeBootstrap::SerializeRoundHistory(entries, false) << std::endl;
    return 0;
}

SimCommandRegistration registration("--history", &RunHistory);

} // namespace
} // namespace velkaro::sim
