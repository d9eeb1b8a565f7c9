#pragma once
// Keeps a spinning plate rack or Texas-star arm turning at a constant rate of game time (so it stops
// while the game is paused) about a world axis through a world pivot. It never reacts to hits: the
// plates on the hub fall with their own ReactiveSteelTargetMotion. The plinking course attaches and
// configures it; it turns its node once per frame in Update.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velkaro {

class ReactiveSteelSpinner : public vk::Component {
public:
    // Turns `target` (this component's own node when null) at `speedDegreesPerSecond` about `axisWorld`
    // (world up when degenerate) through `pivotWorld`.
    void Configure(vk::SceneObject* target, float speedDegreesPerSecond, vk::Vec3 axisWorld, vk::Vec3 pivotWorld);

    void Update() override;

    vk::Ref<vk::SceneObject> rotatingTarget;
    vk::Vec3 worldAxis{0, 1, 0};
    vk::Vec3 worldPivot{0, 0, 0};
    float degreesPerSecond = -12;
    bool useWorldPivot = true; // otherwise the axis runs through the node's own position
};

} // namespace velkaro
