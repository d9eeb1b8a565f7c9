#pragma once
// The desktop's stand-in for the phone's activity: it remembers whether the game asked for the volume
// keys to be captured and, while they are, forwards the keys that stand for them (Space, Page Up,
// Page Down, a game controller's right trigger) to the "VolumeInputBridge" object exactly as the phone's activity forwards a volume key.
// Everything else fails cleanly as on any desktop.
#include "engine/platform/NativeBridge.h"

#include <functional>

namespace vk {
class Engine;
}

class DesktopActivityBridge final : public vk::DesktopNativeBridge {
public:
    vk::NativeResult CallStatic(std::string_view className, std::string_view method,
                                const std::vector<vk::NativeValue>& args) override;
    // Called once per frame after the engine's frame: posts one forwarded press per key that went down
    // and calls `forwarded` (when given) with each message argument posted ("VolumeUp", "VolumeDown").
    void ForwardVolumeKeys(vk::Engine& engine, const std::function<void(const char*)>& forwarded = {}) const;
    bool capturing() const { return capturing_; }

private:
    bool capturing_ = false;
};
