/*
 * Keeps one flag, set by a static call and read when keys are forwarded, that decides whether
 * presses become scene messages.
 */
#include "DesktopActivityBridge.h"

#include "engine/runtime/Engine.h"

vk::NativeResult DesktopActivityBridge::CallStatic(std::string_view className, std::string_view method,
                                                   const std::vector<vk::NativeValue>& args)
{
    // The class name is not checked; other argument counts or types go to the base class and leave
    // the flag unchanged.
    if (method == "setCaptureVolumeKeys" && args.size() == 1 && std::holds_alternative<bool>(args[0])) {
        capturing_ = std::get<bool>(args[0]);
        return {true, {}, {}};
    }
    return vk::DesktopNativeBridge::CallStatic(className, method, args);
}

void DesktopActivityBridge::ForwardVolumeKeys(vk::Engine& engine, const std::function<void(const char*)>& forwarded) const
{
    if (!capturing_)
        return;
    const vk::Input& input = engine.input();
    auto forward = [&](const char* key) {
        engine.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", key);
        if (forwarded)
            forwarded(key);
    };
    // Space and Page Up in the same frame still give one message.
    if (input.GetKeyDown(vk::Key::Space) || input.GetKeyDown(vk::Key::PageUp) ||
        input.GetPadButtonDown(vk::PadButton::RightTrigger))
        forward("VolumeUp");
    if (input.GetKeyDown(vk::Key::PageDown))
        forward("VolumeDown");
}
