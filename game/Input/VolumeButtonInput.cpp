/*
 * Merges three trigger sources, forwarded volume key messages, key codes and an optional touch
 * band, into two flags per frame. Messages only latch volumePulse; Update folds the latch into
 * pressedThisFrame_ and then clears it, so several messages between two updates count as one
 * press. While capture is off, Update holds the flags and the latch at false.
 */
#include "Input/VolumeButtonInput.h"

#include "engine/runtime/Engine.h"

namespace velkaro {

void VolumeButtonInput::OnVolumeKey(std::string_view)
{
    if (captureVolumeKeys)
        volumePulse = true;
}

void VolumeButtonInput::OnMessage(std::string_view message, std::string_view argument)
{
    if (message == "OnVolumeKey")
        OnVolumeKey(argument);
}

void VolumeButtonInput::SetVolumeCaptureEnabled(bool enabled)
{
    captureVolumeKeys = enabled;
    if (!enabled) {
        isPressed_ = false;
        pressedThisFrame_ = false;
        volumePulse = false;
    }
    if (vk::Engine* engine = vk::Engine::Current())
        (void)engine->bridge().CallStatic(ActivityClass, "setCaptureVolumeKeys", {vk::NativeValue(enabled)});
}

void VolumeButtonInput::Update()
{
    if (!captureVolumeKeys) {
        isPressed_ = pressedThisFrame_ = false;
        volumePulse = false;
        return;
    }
    vk::Engine* engine = vk::Engine::Current();
    const vk::Input* input = engine ? &engine->input() : nullptr;
    bool touchPressed = false, touchHeld = false;
    const bool noKeyCodes = !HasVolumeUpKey && !HasVolumeDownKey;
    if (input && allowTouchFallback && (engine->platform().runningInEditor || noKeyCodes)) {
        const float height = static_cast<float>(input->screenHeight());
        auto inBand = [&](vk::Vec2 p) {
            // Flipping comes before the band test: at a height of 2000, y 300 becomes 1700, a
            // fraction of 0.85, outside the default band.
            if (presentationInverted)
                p.y = height - p.y;
            const float yn = height > 0 ? p.y / height : 0.0f;
            return yn >= fireZoneMin && yn <= fireZoneMax;
        };
        if (input->touchCount() == 0) {
            if (inBand(input->mousePosition())) {
                touchHeld = input->GetMouseButton(0);
                touchPressed = input->GetMouseButtonDown(0);
            }
        } else {
            const vk::Touch& touch = input->GetTouch(0);
            if (inBand(touch.position)) {
                touchHeld = true;
                touchPressed = touch.phase == vk::TouchPhase::Began;
            }
        }
    }
    const bool keyPressed = input && ((HasVolumeUpKey && input->GetKeyDown(vk::Key::VolumeUp)) ||
                                      (HasVolumeDownKey && input->GetKeyDown(vk::Key::VolumeDown)));
    // Keys and messages give a press for one frame only; isPressed_ follows the touch or mouse
    // alone.
    pressedThisFrame_ = touchPressed || keyPressed || volumePulse;
    isPressed_ = touchHeld;
    volumePulse = false;
}

} // namespace velkaro
