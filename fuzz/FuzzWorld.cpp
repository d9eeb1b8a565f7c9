/*
 * Builds a single engine around a temporary folder on the first call to Get and hands the same
 * instance to later calls. The constructor creates the folders and quiets the log before the
 * engine exists, and WriteAsset then replaces files below the asset root.
 */
#include "FuzzWorld.h"

#include "engine/core/Log.h"

#include <fstream>
#include <unistd.h>

namespace velkaro::fuzz {

FuzzWorld& FuzzWorld::Get()
{
    static FuzzWorld world;
    return world;
}

FuzzWorld::FuzzWorld()
{
    // The process id keeps fuzzers that run side by side out of each other's files.
    const auto base = std::filesystem::temp_directory_path() / ("velkaro-fuzz-" + std::to_string(::getpid()));
    assetRoot_ = base / "assets";
    dataDirectory_ = base / "data";
    std::filesystem::create_directories(assetRoot_);
    std::filesystem::create_directories(dataDirectory_);
    // Bad input is the point here; its log lines would only drown the fuzzer's own output.
    vk::Log::SetMinimumLevel(vk::LogLevel::Error);
    vk::Log::SetSink([](vk::LogLevel, const std::string&) {});
    vk::EngineOptions options;
    options.assetRoot = assetRoot_;
    options.dataDirectory = dataDirectory_;
    engine_ = new vk::Engine(options);
}

void FuzzWorld::WriteAsset(const std::string& resourcePath, const std::uint8_t* data, size_t size, const char* extension)
{
    const auto file = assetRoot_ / (resourcePath + extension);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

} // namespace velkaro::fuzz
