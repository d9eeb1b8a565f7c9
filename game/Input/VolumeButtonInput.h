#pragma once
// The pistol's trigger: a hardware volume key. While a round runs the phone's activity swallows the
// volume keys and forwards each press as the message OnVolumeKey to the object "VolumeInputBridge";
// this component turns whatever arrived since the last frame into one frame of PressedThisFrame.
// Where no volume keys exist it can fall back to a touch (or the mouse) in a horizontal band.
#include "engine/core/Component.h"

#include <string_view>

namespace velkaro {

class VolumeButtonInput : public vk::Component {
public:
    static constexpr const char* ActivityClass = "com.lunethar.velkaro.VelkaroActivity";

    bool IsPressed() const { return isPressed_; }
    bool PressedThisFrame() const { return pressedThisFrame_; }

    // Entry point of the platform side: one call per forwarded press. Both keys fire.
    void OnVolumeKey(std::string_view key);
    // Switches trigger input on or off and asks the platform activity to capture the keys or leave them
    // to the system; a failing platform call is ignored.
    void SetVolumeCaptureEnabled(bool enabled);
    void SetAllowTouchFallback(bool allow) { allowTouchFallback = allow; }
    void SetPresentationInverted(bool inverted) { presentationInverted = inverted; }

    void Update() override;
    void OnMessage(std::string_view message, std::string_view argument) override;

    bool volumePulse = false;
    float fireZoneMin = 0.22f;
    float fireZoneMax = 0.78f;
    bool allowTouchFallback = false;
    bool captureVolumeKeys = false;
    bool presentationInverted = false;

    // Whether the platform has key codes for the volume keys (it has on phones and desktops).
    static inline bool HasVolumeUpKey = true;
    static inline bool HasVolumeDownKey = true;

private:
    bool isPressed_ = false;
    bool pressedThisFrame_ = false;
};

} // namespace velkaro
