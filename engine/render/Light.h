#pragma once
// A light component for forward lighting. Directional lights shine along their object's forward axis
// everywhere; spot and point lights sit at the object's position and fade out by `range`. A light
// reaches only objects whose layer is in its culling mask. Shadows are not drawn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>

namespace vk {

enum class LightType { Directional, Spot, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1;
    float range = 10;      // metres, spot and point lights
    float spotAngle = 30;  // full cone angle in degrees, spot lights
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    LightShadows shadows = LightShadows::None; // kept for callers; no shadows are drawn

    bool WantsUpdate() const override { return false; }
};

} // namespace vk
