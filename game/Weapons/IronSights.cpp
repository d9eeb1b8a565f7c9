/*
 * Places the gun mount so that the bore runs parallel to the eye's forward axis and the rear sight
 * point lands on a point in front of the camera. Align turns the mount first, then moves it, then
 * stores the rear sight in the mount's frame. RearSightPoint reads live world positions, so its
 * result changes with every one of these steps.
 */
#include "Weapons/IronSights.h"

#include "Weapons/WeaponModelSearch.h"
#include "Weapons/WeaponViewRig.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace velkaro {

bool IronSights::CanAlign() const
{
    // The barrel node is not tested here, so Align can still return false after this returned
    // true.
    if (!settings_.alignIronSights || aligned_ || !rig_.gunMount)
        return false;
    return vk::Camera::main(rig_.host.scene()) != nullptr;
}

bool IronSights::Align()
{
    const vk::Camera* camera = vk::Camera::main(rig_.host.scene());
    const vk::SceneObject* barrel = rig_.locators.barrelLocation.Get();
    if (!camera || !barrel || !rig_.gunMount)
        return false;
    vk::Transform& mount = rig_.gunMount->transform();
    const vk::Transform& eye = camera->transform();
    const vk::Transform& bore = barrel->transform();
    // Turn the mount so that the bore looks where the eye looks, upright relative to the camera.
    const vk::Quat look = vk::math::LookRotation(eye.forward(), eye.up());
    const vk::Quat boreLook = vk::math::LookRotation(bore.forward(), bore.up());
    // look * inverse(boreLook) is the world rotation from the bore's frame to the eye's, so it
    // goes on the left of the mount's rotation.
    mount.SetRotation(look * glm::inverse(boreLook) * mount.rotation());
    if (glm::dot(rotationOffset, rotationOffset) > 1e-4f)
        mount.SetRotation(vk::math::Euler(rotationOffset) * mount.rotation());
    // Measured after the turns, because they swing the rear sight about the mount's origin.
    mount.SetPosition(mount.position() + (SightPoint(*camera) - RearSightPoint()));
    aligned_ = true;
    UpdatePivotLocal();
    return true;
}

vk::Vec3 IronSights::SightPoint(const vk::Camera& camera) const
{
    const vk::Transform& eye = camera.transform();
    return eye.position() + eye.forward() * settings_.ironSightDistance + eye.right() * offset.x + eye.up() * offset.y;
}

vk::Vec3 IronSights::RearSightPoint() const
{
    const vk::SceneObject* barrel = rig_.locators.barrelLocation.Get();
    if (!barrel)
        return {0, 0, 0};
    const vk::Transform& t = barrel->transform();
    if (!settings_.useRearSightPivot)
        return t.position();
    if (const vk::SceneObject* notch = rig_.locators.rearSightLocation.Get())
        return notch->transform().position();
    const vk::Vec3 o = settings_.rearSightPivotOffset;
    return t.position() + t.right() * o.x + t.up() * o.y + t.forward() * o.z;
}

vk::Vec2 IronSights::FocusDistances() const
{
    // A distance of 0.5 with a sight radius of 0.22 gives (0.5, 0.72). The clamps keep the front
    // distance at least 0.05 beyond the back one.
    const float back = std::max(0.05f, settings_.ironSightDistance);
    return {back, std::max(back + 0.05f, back + frontSightDistance_)};
}

void IronSights::UpdatePivotLocal()
{
    pivotValid_ = false;
    if (!settings_.useRearSightPivot || !rig_.gunMount || !rig_.locators.barrelLocation)
        return;
    pivotLocal_ = rig_.gunMount->transform().InverseTransformPoint(RearSightPoint());
    pivotValid_ = true;
}

void IronSights::MeasureSightRadius(vk::SceneObject* gun)
{
    // The front sight's focus distance is the model's own: its post, one sight radius past the notch.
    const vk::SceneObject* notch = rig_.locators.rearSightLocation.Get();
    // With either node missing, the previous distance stays.
    if (const vk::SceneObject* post = model_search::FindLocator(gun, "frontsightpost"); post && notch)
        frontSightDistance_ = glm::distance(post->transform().position(), notch->transform().position());
}

} // namespace velkaro
