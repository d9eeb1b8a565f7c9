/*
 * Measures the sight picture by finding the gun's locators, turning each one's position into
 * angles at the eye, and taking differences between those angles. The muzzle's direction goes
 * through the same angle function, but in the axes of the held aim instead of the eye's.
 */
#include "Weapons/SightPicture.h"

#include "Weapons/WeaponView.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace velkaro {
namespace {

// Horizontal and vertical angles (radians) of a direction in a frame with these axes.
vk::Vec2 Angles(vk::Vec3 direction, vk::Vec3 right, vk::Vec3 up, vk::Vec3 forward)
{
    const float ahead = glm::dot(direction, forward);
    return {std::atan2(glm::dot(direction, right), ahead), std::atan2(glm::dot(direction, up), ahead)};
}

} // namespace

bool TryMeasureSightPicture(const vk::Transform& eye, vk::SceneObject* gun, const vk::Quat& heldAim, SightPicture& out)
{
    if (!gun)
        return false;
    vk::SceneObject* notch = WeaponView::FindLocator(gun, "rearsightnotch");
    vk::SceneObject* notchEdge = WeaponView::FindLocator(gun, "rearsightedge");
    vk::SceneObject* post = WeaponView::FindLocator(gun, "frontsightpost");
    vk::SceneObject* postEdge = WeaponView::FindLocator(gun, "frontsightedge");
    vk::SceneObject* muzzle = WeaponView::FindLocator(gun, "barrel");
    if (!muzzle)
        muzzle = WeaponView::FindLocator(gun, "muzzle");
    // Tested before the first write to out, which keeps it untouched on failure.
    if (!notch || !notchEdge || !post || !postEdge || !muzzle)
        return false;

    const vk::Vec3 origin = eye.position(), right = eye.right(), up = eye.up(), forward = eye.forward();
    const auto seen = [&](const vk::SceneObject* node) {
        return Angles(node->transform().position() - origin, right, up, forward);
    };
    const vk::Vec2 notchTop = seen(notch), postTop = seen(post);
    out.postInNotchMrad = (postTop - notchTop) * 1000.0f;
    // The edge locator marks one corner, so its angle from the centre is half the width. An edge
    // 0.002 m to the side at 0.8 m gives 2.5 mrad, doubled to 5.
    out.postWidthMrad = 2 * std::abs(seen(postEdge).x - postTop.x) * 1000.0f;
    out.notchWidthMrad = 2 * std::abs(seen(notchEdge).x - notchTop.x) * 1000.0f;

    // Rotating a vector by a quaternion assumes unit length; otherwise the three axes would come
    // out skewed.
    const vk::Quat aim = glm::normalize(heldAim);
    const vk::Vec2 tip = Angles(muzzle->transform().forward(), aim * vk::math::Right, aim * vk::math::Up, aim * vk::math::Forward);
    out.tipOffsetDeg = tip * vk::math::Rad2Deg;
    return true;
}

} // namespace velkaro
