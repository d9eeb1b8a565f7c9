#pragma once
// The page's stand-in for the phone's own activity, behind the same native bridge the game calls:
// - "setCaptureVolumeKeys": a browser cannot read the volume keys; while the game captures them the keys
//   that stand for volume keys (Space, Page Up/Down, and the volume keys where the browser delivers them)
//   are forwarded to "VolumeInputBridge" as the activity forwards a press, and the program arms the
//   trigger band (the touch fallback of the volume-button input, WebMain.cpp);
// - the vibrator: the Android calls the haptics make (SDK level, vibrator service, waveform effects)
//   answered by navigator.vibrate, which has no amplitude control. Without navigator.vibrate there is
//   no vibrator and the game takes its plain-vibration fallback, which fails too.
#include "engine/platform/NativeBridge.h"

#include <map>

namespace vk {
class Engine;
}

class WebActivityBridge final : public vk::DesktopNativeBridge {
public:
    WebActivityBridge();

    vk::NativeResult CallStatic(std::string_view className, std::string_view method,
                                const std::vector<vk::NativeValue>& args) override;
    vk::NativeResult GetStaticField(std::string_view className, std::string_view field) override;
    vk::NativeResult CallMethod(vk::NativeObject target, std::string_view method, const std::vector<vk::NativeValue>& args) override;
    vk::NativeResult GetCurrentActivity() override;
    void Release(vk::NativeObject object) override;
    bool VibrateHandheld() override;

    // Once per frame after the engine's frame: one forwarded press per stand-in key that went down.
    void ForwardVolumeKeys(vk::Engine& engine) const;
    bool capturing() const { return capturing_; }

private:
    bool capturing_ = false;
    bool canVibrate_ = false;
    std::uint64_t nextObject_ = 3; // 1: the activity, 2: the vibrator
    // Waveform effects by handle: durations alternating off and on, starting with off (Android's order).
    std::map<std::uint64_t, std::vector<long long>> effects_;
};
