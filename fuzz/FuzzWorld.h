#pragma once
// A headless engine kept for a whole fuzzing run, with its own temporary asset root and data directory
// so inputs can be written where the loaders look for them.
#include "engine/runtime/Engine.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace velkaro::fuzz {

class FuzzWorld {
public:
    static FuzzWorld& Get();

    vk::Engine& engine() { return *engine_; }
    const std::filesystem::path& assetRoot() const { return assetRoot_; }
    const std::filesystem::path& dataDirectory() const { return dataDirectory_; }
    // Writes the input as "<asset root>/<resourcePath><extension>".
    void WriteAsset(const std::string& resourcePath, const std::uint8_t* data, size_t size, const char* extension = ".json");

private:
    FuzzWorld();
    std::filesystem::path assetRoot_, dataDirectory_;
    vk::Engine* engine_ = nullptr; // lives for the process: the fuzzer never returns from its loop
};

} // namespace velkaro::fuzz
