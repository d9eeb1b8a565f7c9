#pragma once
// A round's time profile: a fixed entry of the bullseye or plinking table (duration 0 means untimed).
#include <string>

namespace velkaro {

struct RoundTimeProfile {
    std::string id;
    std::string label;
    float durationSeconds = 0;
};

} // namespace velkaro
