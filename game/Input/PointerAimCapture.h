#pragma once
// PointerAimCapture decides, once per frame, whether the pointer stands in for turning the device:
// without an attitude sensor (a desktop) the aim follows the pointer only while it is captured, and
// it is captured only in the aiming pose of a running round. Side-on, paused, at the result and in
// the menu it is free and is only a finger. In the aiming pose the right mouse button or Tab lets it
// go, to reach the display's buttons, and takes it again; turning the gun side-on and back, or a
// pause, captures it afresh.
//
// Lives on the root object for the whole run (created last by RuntimeBootstrap). Its decision,
// Input::pointerCaptured, is what the platform holds the pointer by while it reads the next frame's
// events, and what SensorInputService reads in that frame: both see the same mode. A device with a
// sensor never captures the pointer.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

#include <functional>

namespace velkaro {

class AimSolver;
class RangeGestureInput;

class PointerAimCapture : public vk::Component {
public:
    vk::Ref<RangeGestureInput> gestureInput;
    vk::Ref<AimSolver> aimSolver;
    // Whether a round is running and taking input (not paused, not at its result); none: never.
    std::function<bool()> roundTakesInput;
    // Frees and takes the pointer again in the aiming pose, besides the right mouse button.
    vk::Key releaseKey = vk::Key::Tab;

    void Configure(RangeGestureInput* gestures, AimSolver* aim, std::function<bool()> roundTakesInputQuery);
    // The aiming pose of a running round on a device without a sensor, with a free aim.
    bool IsAimingWithPointer() const;
    bool IsReleasedByPlayer() const { return releasedByPlayer_; }

    void Update() override;
    void OnDisable() override;

private:
    bool releasedByPlayer_ = false;
};

} // namespace velkaro
