#pragma once
// Reference drag functions by Mach number. `g7` is the G7 standard drag function sampled at every
// 0.01 Mach from 0 to 5: key k = Mach · 100 holds the coefficient of the largest standard point at
// or below k / 100 (no interpolation). Built at compile time; a lookup is an array index.
#include <array>
#include <cstddef>

namespace velkaro {

class DragReferenceTables {
public:
    static constexpr int MaxKey = 500;
    // The coefficient at key k; 0 outside 0..MaxKey.
    static float G7(int key) { return key >= 0 && key <= MaxKey ? g7[static_cast<std::size_t>(key)] : 0.0f; }

    static const std::array<float, MaxKey + 1> g7;
};

} // namespace velkaro
