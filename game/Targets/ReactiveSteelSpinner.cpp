/*
 * Turns a node by a fixed rate of degrees per second, applying the same small world-space turn to
 * its position and its orientation. Configure stores target, axis and pivot, and Update reads them
 * again on the next frame.
 */
#include "Targets/ReactiveSteelSpinner.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace velkaro {

namespace {
constexpr float DegenerateAxisSquared = 1e-4f;
constexpr float StillDegreesPerSecond = 0.001f;

vk::Vec3 AxisOrUp(vk::Vec3 axis)
{
    const float lengthSquared = glm::dot(axis, axis);
    return lengthSquared <= DegenerateAxisSquared ? vk::math::Up : axis / std::sqrt(lengthSquared);
}
} // namespace

void ReactiveSteelSpinner::Configure(vk::SceneObject* target, float speedDegreesPerSecond, vk::Vec3 axisWorld,
                                     vk::Vec3 pivotWorld)
{
    rotatingTarget = target ? target : gameObject();
    degreesPerSecond = speedDegreesPerSecond;
    worldAxis = AxisOrUp(axisWorld);
    worldPivot = pivotWorld;
    useWorldPivot = true;
}

void ReactiveSteelSpinner::Update()
{
    if (std::abs(degreesPerSecond) <= StillDegreesPerSecond)
        return;
    vk::SceneObject* target = rotatingTarget ? rotatingTarget.Get() : gameObject();
    vk::Transform& node = target->transform();
    // At -12 degrees per second a 0.02 s frame turns -0.24 degrees.
    const vk::Quat turn = vk::math::AngleAxis(degreesPerSecond * time().deltaTime, AxisOrUp(worldAxis));
    const vk::Vec3 position = node.position();
    const vk::Vec3 pivot = useWorldPivot ? worldPivot : position;
    // Both parts take the same turn, so the node circles the pivot rigidly; with its own position
    // as pivot it spins in place.
    node.SetPositionAndRotation(pivot + turn * (position - pivot), turn * node.rotation());
}

} // namespace velkaro
