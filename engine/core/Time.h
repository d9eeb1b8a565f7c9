#pragma once
// Frame clock of a scene. Written only by the scene's frame loop; read by everyone.
#include <cstdint>

namespace vk {

struct Time {
    double time = 0;                 // scaled game time since start
    float deltaTime = 0;             // scaled; equals fixedDeltaTime inside fixed steps
    double unscaledTime = 0;
    float unscaledDeltaTime = 0;
    double realtimeSinceStartup = 0; // real time; in headless runs the sum of the frame deltas
    float timeScale = 1;             // 0 pauses game time and physics
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedTime = 0;
    std::uint64_t frameCount = 0;
    std::uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
};

} // namespace vk
