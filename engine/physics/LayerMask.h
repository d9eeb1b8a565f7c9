#pragma once
// Layers 0-31 of scene objects and the masks that select them in casts and collisions.
#include <cstdint>

namespace vk {

using LayerMask = std::uint32_t;

namespace layers {
inline constexpr int Default = 0;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Count = 32;
inline constexpr LayerMask All = 0xFFFFFFFFu;
// What a cast sees when the caller names no mask: everything but the ignore-raycast layer.
inline constexpr LayerMask DefaultRaycast = All & ~(LayerMask{1} << IgnoreRaycast);
constexpr LayerMask Bit(int layer) { return layer >= 0 && layer < Count ? LayerMask{1} << layer : 0; }
constexpr bool Contains(LayerMask mask, int layer) { return (mask & Bit(layer)) != 0; }
} // namespace layers

// Whether a cast reports trigger colliders: as the world's queriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

} // namespace vk
