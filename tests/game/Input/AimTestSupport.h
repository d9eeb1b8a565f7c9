#pragma once
// A sensor and an aim solver on one object of a headless world, with a scripted gyroscope.
#include "support/TestWorld.h"

#include "Input/AimSolver.h"
#include "Input/SensorInputService.h"

#include <gtest/gtest.h>

namespace velkaro::test {

class AimFixture : public ::testing::Test {
protected:
    AimFixture()
    {
        vk::SceneObject* root = world.scene().CreateObject("Root");
        sensor = root->AddComponent<SensorInputService>();
        sensor->upsideDownMode = false;
        aim = root->AddComponent<AimSolver>();
        aim->Configure(sensor, 6);
    }

    // The device held so that it converts to this scene pose (pitch, yaw, roll in degrees).
    void Pose(float pitch, float yaw, float roll = 0)
    {
        world.input().SetGyro(true, SensorInputService::DeviceAttitudeFor(vk::math::Euler(pitch, yaw, roll)));
    }

    static float Yaw(const vk::Quat& q) { return SensorInputService::NormalizeAngle(vk::math::EulerAngles(q).y); }
    static float Pitch(const vk::Quat& q) { return SensorInputService::NormalizeAngle(vk::math::EulerAngles(q).x); }

    vk::test::TestWorld world;
    SensorInputService* sensor = nullptr;
    AimSolver* aim = nullptr;
};

} // namespace velkaro::test
