#pragma once
// A headless engine for one test: temporary data directory, the source tree's assets, fixed frame delta.
#include "engine/runtime/Engine.h"

#include <filesystem>
#include <memory>

namespace vk::test {

class TestWorld {
public:
    explicit TestWorld(std::filesystem::path assetRoot = {});
    ~TestWorld();

    Engine& engine() { return *engine_; }
    Scene& scene() { return engine_->scene(); }
    Input& input() { return engine_->input(); }
    const std::filesystem::path& dataDirectory() const { return dataDir_; }

    void Step(int frames = 1, float dt = 1.0f / 60.0f) { engine_->RunFrames(frames, dt); }
    // Steps until `seconds` of game time have passed.
    void StepSeconds(double seconds, float dt = 1.0f / 60.0f);

    // A fresh temporary directory that is removed with the world.
    std::filesystem::path MakeTempDir(const std::string& name);

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<Engine> engine_;
};

} // namespace vk::test
