#include "Input/SensorInputService.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

#include <cmath>

namespace velkaro {

namespace {

bool IsFinite(const vk::Quat& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

vk::Input* CurrentInput()
{
    vk::Engine* engine = vk::Engine::Current();
    return engine ? &engine->input() : nullptr;
}

} // namespace

float SensorInputService::NormalizeAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

vk::Quat SensorInputService::ConvertAttitude(const vk::Quat& a)
{
    // The device frame is right-handed; mirroring z and w turns the rotation into the left-handed
    // scene's, and the quarter turn about x stands the reference (z up) upright.
    const vk::Quat mirrored(-a.w, a.x, a.y, -a.z);
    return vk::math::Euler(90, 0, 0) * mirrored;
}

vk::Quat SensorInputService::DeviceAttitudeFor(const vk::Quat& scenePose)
{
    // The mirroring is its own inverse.
    const vk::Quat m = glm::inverse(vk::math::Euler(90, 0, 0)) * scenePose;
    return vk::Quat(-m.w, m.x, m.y, -m.z);
}

vk::Quat SensorInputService::Remap(const vk::Quat& rotation) const
{
    if (!upsideDownMode)
        return rotation;
    const vk::Vec3 e = vk::math::EulerAngles(rotation);
    float pitch = NormalizeAngle(e.x);
    float yaw = NormalizeAngle(e.y);
    if (invertPitchWhenUpsideDown)
        pitch = -pitch;
    if (invertYawWhenUpsideDown)
        yaw = -yaw;
    return vk::math::Euler(pitch, yaw, e.z);
}

bool SensorInputService::RefreshSensor()
{
    vk::Input* input = CurrentInput();
    const bool available = input && input->gyroAvailable();
    if (available && !input->gyroEnabled())
        input->SetGyroEnabled(true);
    // A controller with a gyroscope plugged in or pulled out mid-round: the next pose is the new
    // reference, as on the first reading.
    if (available != useGyro) {
        hasCalibration = false;
        fallbackAngles = {0, 0};
    }
    useGyro = available;
    return available;
}

void SensorInputService::OnEnable() { RefreshSensor(); }

void SensorInputService::Recenter()
{
    vk::Input* input = CurrentInput();
    if (RefreshSensor()) {
        const vk::Quat converted = ConvertAttitude(input->attitude());
        if (IsFinite(converted))
            lastRotation = converted;
    } else {
        // The stand-in pose has no reference of its own: recentering brings it back to straight ahead,
        // or the next frame would return to the old pose.
        fallbackAngles = {0, 0};
    }
    calibration = glm::inverse(lastRotation);
    hasCalibration = true;
    rawOrientation_ = Remap(calibration * lastRotation);
}

void SensorInputService::Update()
{
    vk::Input* input = CurrentInput();
    if (!input)
        return;
    vk::Quat r;
    // The sensor may become known after this component was enabled (the first input pump).
    if (RefreshSensor()) {
        const vk::Quat converted = ConvertAttitude(input->attitude());
        if (!IsFinite(converted))
            return; // a sensor glitch keeps the last good orientation
        lastRotation = converted;
        if (!hasCalibration) {
            calibration = glm::inverse(lastRotation);
            hasCalibration = true;
        }
        r = calibration * lastRotation;
    } else {
        // Only a captured pointer turns the pose (PointerAimCapture): a free one is reaching for a
        // button or working the gun.
        if (input->pointerCaptured()) {
            fallbackAngles.x -= input->GetAxis("Mouse Y");
            fallbackAngles.y += input->GetAxis("Mouse X");
        }
        const float turn = fallbackKeyTurnDegreesPerSecond * time().deltaTime;
        if (input->GetKey(vk::Key::Up))
            fallbackAngles.x -= turn;
        if (input->GetKey(vk::Key::Down))
            fallbackAngles.x += turn;
        if (input->GetKey(vk::Key::Right))
            fallbackAngles.y += turn;
        if (input->GetKey(vk::Key::Left))
            fallbackAngles.y -= turn;
        // A controller without a gyroscope aims with its right stick, as fast as the keys at full push.
        const vk::Vec2 stick = input->rightStick();
        fallbackAngles.x -= stick.y * turn;
        fallbackAngles.y += stick.x * turn;
        r = vk::math::Euler(fallbackAngles.x, fallbackAngles.y, 0);
        lastRotation = r;
    }
    rawOrientation_ = Remap(r);
}

} // namespace velkaro
