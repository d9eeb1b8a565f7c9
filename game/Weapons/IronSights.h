#pragma once
// The gun over its iron sights: the mount turned so that the bore looks along the eye's line of sight
// and moved so that the rear sight sits ironSightDistance in front of the eye, plus the calibration's
// offset (metres on screen, right and up) and rotation (degrees). The alignment is done once per rest
// pose; the mount pose then turns the gun about the rear sight point kept here in the mount's frame.
//
// Owned by WeaponView. Align is retried every frame until it succeeds (it needs a camera, the mount
// and the barrel node); Invalidate asks for a new alignment (a new model or mount, a recentre, a
// calibration change). The offsets are written by the calibration (the session's, or the adjustment
// mode's) and read by the mount pose.
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Math.h"

namespace vk {
class Camera;
class SceneObject;
} // namespace vk

namespace velkaro {

struct WeaponViewRig;

class IronSights {
public:
    IronSights(WeaponViewRig& rig, const WeaponViewSettings::Sights& settings) : rig_(rig), settings_(settings) {}

    // Wanted, not yet done, and a mount and a camera to do it with.
    bool CanAlign() const;
    // Places the mount (the locators must be current and the recoil swing off the mount); false
    // without a barrel node.
    bool Align();
    void Invalidate() { aligned_ = false; }
    bool IsAligned() const { return aligned_; }
    // Keeps the alignment state over a temporary re-pose (the calibration's measurement).
    void RestoreAligned(bool aligned) { aligned_ = aligned; }

    // The rear sight's world position: the model's rear notch locator, else the barrel node's offset
    // along its axes by rearSightPivotOffset (the barrel node itself with the pivot off).
    vk::Vec3 RearSightPoint() const;
    // Where the rear sight belongs: ironSightDistance in front of the eye plus the offset.
    vk::Vec3 SightPoint(const vk::Camera& camera) const;
    // (back, front) focus distances of the sights, metres.
    vk::Vec2 FocusDistances() const;
    // The rear sight point in the mount's frame, taken again after the mount moved.
    void UpdatePivotLocal();
    bool HasPivot() const { return pivotValid_; }
    vk::Vec3 PivotLocal() const { return pivotLocal_; }

    // The model's own sight radius (rear notch to front post), when the model has both nodes.
    void MeasureSightRadius(vk::SceneObject* gun);
    float FrontSightDistance() const { return frontSightDistance_; }

    vk::Vec2 offset{0, 0};           // metres, right and up on screen
    vk::Vec3 rotationOffset{0, 0, 0}; // degrees

private:
    WeaponViewRig& rig_;
    const WeaponViewSettings::Sights& settings_;
    bool aligned_ = false;
    vk::Vec3 pivotLocal_{0, 0, 0};
    bool pivotValid_ = false;
    float frontSightDistance_ = 0.22f; // rear to front sight; the model's sight radius once bound
};

} // namespace velkaro
