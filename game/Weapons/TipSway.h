#pragma once
// The wrist's hold on the muzzle while aiming: a finger on the screen freezes the phone's attitude as
// a reference and tilting from there steers the tip (the tilt control); without a finger the tip lags
// the phone's turns like a held mass on a spring and settles where it was left (the passive sway).
// The result is the pitch and yaw the mount pose turns the gun by (TipAdjustAngles).
//
// Owned by WeaponView: Update once per frame (after the recoil swing has stepped), Reset at binding,
// enabling, a recentre and the calibration mode's start and end. Reads the sensor's raw attitude and
// whether a finger is down; angles are degrees, x pitch, y yaw.
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Math.h"

namespace velkaro {

struct WeaponViewRig;

class TipSway {
public:
    TipSway(WeaponViewRig& rig, const WeaponViewSettings::Tip& settings) : rig_(rig), settings_(settings) {}

    void Update(float frameTime, bool rotated);
    // Drops the tilt control (and with clearSway the sway) and takes the current attitude as reference.
    void Reset(bool clearSway);

    vk::Vec2 TipAdjustAngles() const { return tipAdjustAngles_; }
    vk::Vec2 ControlAngles() const { return tipControlAngles_; }
    vk::Vec2 SwayAngles() const { return tipSwayAngles_; }
    vk::Vec2 SwayVelocity() const { return tipSwayVelocity_; }
    vk::Vec2 SwayRestAngles() const { return tipSwayRestAngles_; }
    bool IsControlTouchHeld() const { return tipControlTouchHeld_; }

    // degrees - 360 when above 180, else unchanged.
    static float NormalizeAngle(float degrees);
    // 0 within the dead zone, else the value moved towards 0 by it.
    static float ApplyDeadZone(float value, float deadZone);

private:
    void UpdatePassiveSway(const vk::Quat& orientation, float dt);
    void DecaySway(float dt, bool clearRestTarget);
    void ClampSway();
    bool IsTouchHeld() const;

    WeaponViewRig& rig_;
    const WeaponViewSettings::Tip& settings_;
    bool tipAdjustActive_ = false, tipControlTouchHeld_ = false;
    // A touch that has been down while the gun was side-on (the swipe that turned it to aim) is no
    // hold on the aimed gun until it lifts.
    bool sideOnTouchHeld_ = false;
    vk::Quat tipAdjustBase_{1, 0, 0, 0};
    vk::Vec2 tipAdjustAngles_{0, 0}, tipControlAngles_{0, 0};
    vk::Vec2 tipSwayAngles_{0, 0}, tipSwayVelocity_{0, 0}, tipSwayRestAngles_{0, 0};
    vk::Quat tipSwayBaseOrientation_{1, 0, 0, 0};
    bool tipSwayBaseValid_ = false;
};

} // namespace velkaro
