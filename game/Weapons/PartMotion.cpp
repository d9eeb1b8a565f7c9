/*
 * Moves a scene node out and back as coroutines: each pass adds the host's frame time, poses the
 * node from a triangle wave and yields to the next frame. The node is tested again after every
 * yield, because it can be gone by then. Both exits write zero through the handle, so the handle
 * must outlive the routine.
 */
#include "Weapons/PartMotion.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace velkaro {
namespace {

// Up to the peak at half time and back: 0 -> 1 -> 0.
float Triangle(float t) { return t <= 0.5f ? 2 * t : 1 - 2 * (t - 0.5f); }

} // namespace

vk::Routine PositionKick(const vk::Component& host, vk::Ref<vk::SceneObject> node, vk::Vec3 start, vk::Vec3 offset,
                         float duration, vk::Vec3 end, vk::RoutineId* handle)
{
    const vk::Vec3 peak = start + offset;
    float timer = 0;
    while (timer < duration) {
        if (!node) {
            *handle = 0;
            co_return;
        }
        timer += host.time().deltaTime;
        // The last pass can overshoot the duration: at timer / duration = 1.2 the triangle gives
        // -0.4, which the clamp turns into 0.
        const float tri = vk::math::Clamp01(Triangle(timer / duration));
        node->transform().SetLocalPosition(vk::math::Lerp(start, peak, tri));
        co_await vk::NextFrame();
    }
    if (node)
        node->transform().SetLocalPosition(end);
    *handle = 0;
}

vk::Routine RotationKick(const vk::Component& host, vk::Ref<vk::SceneObject> node, vk::Quat start,
                         vk::Vec3 eulerOffset, float duration, vk::RoutineId* handle)
{
    // Multiplying on the right applies the offset about the node's own axes as start leaves them.
    const vk::Quat peak = start * vk::math::Euler(eulerOffset);
    float timer = 0;
    while (timer < duration) {
        if (!node) {
            *handle = 0;
            co_return;
        }
        timer += host.time().deltaTime;
        node->transform().SetLocalRotation(vk::math::Slerp(start, peak, Triangle(timer / duration)));
        co_await vk::NextFrame();
    }
    if (node)
        node->transform().SetLocalRotation(start);
    *handle = 0;
}

} // namespace velkaro
