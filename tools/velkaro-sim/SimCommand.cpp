// The runner's helpers that every mode uses (SimCommand.h); main.cpp reads the command line.
#include "SimCommand.h"

#include <iostream>

namespace velkaro::sim {

bool CreateOutputFolder(const std::filesystem::path& folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        std::cerr << "velkaro-sim: cannot create " << folder.string() << ": " << ec.message() << "\n";
    return !ec;
}

int UsageError(const std::string& message)
{
    std::cerr << "velkaro-sim: " << message << "\n";
    return 2;
}

} // namespace velkaro::sim
