#pragma once
// SensorInputService turns the device's attitude sensor into the scene's orientation once per frame:
// converted into the scene's left-handed frame, expressed relative to a reference pose (taken on the
// first sensor reading and on every Recenter) and, for the inverted gameplay picture, remapped.
// Without a sensor (a desktop) the pointer axes, while the pointer is captured (PointerAimCapture),
// and the arrow keys turn a stand-in pose instead.
//
// Lives on the root object for the whole run (created by RuntimeBootstrap, which sets upsideDownMode
// from the orientation preference). Its Update must run before AimSolver's, which reads
// RawOrientation the same frame; start-up creates it first for that reason.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velkaro {

class SensorInputService : public vk::Component {
public:
    bool upsideDownMode = true;
    bool invertYawWhenUpsideDown = true;
    bool invertPitchWhenUpsideDown = true;
    // Desktop stand-in for tilting the device: degrees per second the arrow keys turn the pose.
    float fallbackKeyTurnDegreesPerSecond = 45;

    bool useGyro = false;
    vk::Vec2 fallbackAngles{0, 0}; // x pitch, y yaw, degrees
    vk::Quat calibration{1, 0, 0, 0};
    vk::Quat lastRotation{1, 0, 0, 0};
    bool hasCalibration = false;

    // Calibrated, remapped orientation of this frame.
    vk::Quat RawOrientation() const { return rawOrientation_; }
    bool UpsideDownMode() const { return upsideDownMode; }
    void SetUpsideDownMode(bool value) { upsideDownMode = value; }

    // Takes the current pose as the new reference; RawOrientation becomes the identity until the next
    // frame's reading.
    void Recenter();

    // Degrees above 180 come back as degrees - 360 (180 itself stays).
    static float NormalizeAngle(float degrees);
    // The device's attitude (its own right-handed frame) in the scene's frame: an upright phone with
    // its back to the scene looks along +z.
    static vk::Quat ConvertAttitude(const vk::Quat& deviceAttitude);
    // The device attitude that ConvertAttitude turns into `scenePose` (scripted and test sensors).
    static vk::Quat DeviceAttitudeFor(const vk::Quat& scenePose);
    // The upside-down remap of a rotation (unchanged unless upsideDownMode).
    vk::Quat Remap(const vk::Quat& rotation) const;

    void OnEnable() override;
    void Update() override;

private:
    // Switches the sensor on when the device has one; false without one.
    bool RefreshSensor();
    vk::Quat rawOrientation_{1, 0, 0, 0};
};

} // namespace velkaro
