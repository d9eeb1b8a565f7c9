#pragma once
// What a routine sees of the scene's clock at the moment it starts a wait. Set by the scene that
// resumes routines; internal to the engine.
#include <cstdint>

namespace vk {

struct RoutineClock {
    double time = 0;
    double realtime = 0;
    std::uint64_t frame = 0;
    std::uint64_t fixedStep = 0;
    bool inEndOfFrame = false;

    static RoutineClock& Current();
};

} // namespace vk
