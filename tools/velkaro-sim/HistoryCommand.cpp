// History mode: print the round history stored in the data directory as one JSON line, in the file's
// own form ({"entries":[...]}, newest first). Reading changes nothing on disk, not even a damaged file.
//   velkaro-sim --history [--data-dir DIR]
// A file that cannot be read as a history is named on stderr with the reason and exits with code 1; one
// read with faults prints what it holds and names the faults on stderr.
#include "SimCommand.h"
#include "SimSession.h"

#include "History/RoundHistory.h"

#include <iostream>

namespace velkaro::sim {
namespace {

struct HistoryOptions {
    std::string dataDir;
};

void DeclareHistory(SimOptions& o, HistoryOptions& v)
{
    o.Flag("--history", "print the history");
    o.DataDir(v.dataDir);
}

int RunHistory(const HistoryOptions& options)
{
    // Reading needs no turn of its own: it never waits for a game that is using the folder.
    SimSession session(options.dataDir, false);
    using Shape = RuntimeBootstrap::RoundHistoryRead::Shape;
    const RuntimeBootstrap::RoundHistoryRead read = RuntimeBootstrap::ReadRoundHistoryFile();
    const std::string file = RuntimeBootstrap::GetRoundHistoryFilePath().string();
    if (read.shape == Shape::Damaged || read.shape == Shape::Unreadable) {
        std::cerr << "[history] " << file << ": " << read.problem << std::endl;
        return 1;
    }
    if (read.shape == Shape::Irregular)
        std::cerr << "[history] " << file << " read with faults: " << read.problem << std::endl;
    std::cout << RuntimeBootstrap::SerializeRoundHistory(read.entries, false) << std::endl;
    return 0;
}

SimCommandRegistration registration({"--history"}, "print the stored round history as JSON", &DeclareHistory, &RunHistory);

} // namespace
} // namespace velkaro::sim
