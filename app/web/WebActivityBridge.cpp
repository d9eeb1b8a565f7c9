/*
 * Answers the game's Android-style calls for volume-key capture and vibration with browser
 * functions, and hands calls it does not recognise to the base class. A waveform takes several
 * calls: the activity handle leads to the vibrator handle, createWaveform stores a pattern under a
 * new handle, and vibrate looks that handle up and plays it. A stored pattern stays until Release
 * is called with its handle. Separately, ForwardVolumeKeys turns key presses into scene messages
 * while capture is on.
 */
#include "WebActivityBridge.h"

#include "engine/runtime/Engine.h"

#include <emscripten.h>
#include <emscripten/html5.h>

namespace {

// createWaveform numbers its effects from 3 up, so an effect handle never equals one of these two.
constexpr vk::NativeObject Activity{1};
constexpr vk::NativeObject Vibrator{2};
// The Android level whose calls the page answers: waveforms, and the vibrator from the activity's
// services (no vibrator manager).
constexpr long long AnsweredSdkLevel = 26;
// The plain vibration of a handheld when nothing better is known.
constexpr int PlainVibrationMs = 100;

vk::NativeResult Ok(vk::NativeValue value = {}) { return {true, std::move(value), {}}; }

EM_JS(int, CanVibrate, (), { return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0; });

// An empty pattern is refused without asking the browser. The const_cast is there because the
// Emscripten function takes a non-const pointer.
bool Vibrate(const std::vector<int>& pattern)
{
    if (pattern.empty())
        return false;
    return emscripten_vibrate_pattern(const_cast<int*>(pattern.data()), int(pattern.size())) == EMSCRIPTEN_RESULT_SUCCESS;
}

} // namespace

WebActivityBridge::WebActivityBridge()
{
    canVibrate_ = CanVibrate() != 0;
}

vk::NativeResult WebActivityBridge::CallStatic(std::string_view className, std::string_view method,
                                               const std::vector<vk::NativeValue>& args)
{
    if (method == "setCaptureVolumeKeys" && args.size() == 1 && std::holds_alternative<bool>(args[0])) {
        capturing_ = std::get<bool>(args[0]);
        return Ok();
    }
    if (className == "android.os.VibrationEffect" && method == "createWaveform" && !args.empty()) {
        const auto* timings = std::get_if<std::vector<long long>>(&args[0]);
        if (!timings || timings->empty())
            return {false, {}, "createWaveform needs timings"};
        // Timings that come without amplitudes are stored as they are, already alternating off and
        // on.
        std::vector<long long> pattern = *timings;
        // With amplitudes, a zero amplitude is a pause: fold the segments into off/on pairs.
        if (args.size() == 3) {
            const auto* amplitudes = std::get_if<std::vector<int>>(&args[1]);
            // The loop below indexes both arrays with the same i, so unequal lengths must be
            // turned away first.
            if (!amplitudes || amplitudes->size() != timings->size())
                return {false, {}, "createWaveform needs one amplitude per timing"};
            pattern.clear();
            bool on = true; // so that the first segment opens an "off" entry
            // Neighbouring segments of the same kind are added together, so that positions keep
            // alternating. Timings 50, 30, 20, 40 with amplitudes 255, 128, 0, 200 become 0, 80,
            // 20, 40: no pause, 80 ms on, 20 off, 40 on.
            for (size_t i = 0; i < timings->size(); ++i) {
                const bool segmentOn = (*amplitudes)[i] > 0;
                if (segmentOn == on && !pattern.empty())
                    pattern.back() += (*timings)[i];
                else {
                    // Even positions mean "off", so a pattern that begins with vibration needs a
                    // pause of zero length in front.
                    if (pattern.empty() && segmentOn)
                        pattern.push_back(0);
                    pattern.push_back((*timings)[i]);
                }
                on = segmentOn;
            }
        }
        // Ids only count up, so the handle of a released effect is not given to a later one.
        const std::uint64_t id = nextObject_++;
        effects_[id] = std::move(pattern);
        return Ok(vk::NativeObject{id});
    }
    return vk::DesktopNativeBridge::CallStatic(className, method, args);
}

vk::NativeResult WebActivityBridge::GetStaticField(std::string_view className, std::string_view field)
{
    if (className == "android.os.Build$VERSION" && field == "SDK_INT")
        return Ok(AnsweredSdkLevel);
    // CallMethod compares the requested service name with this same string; change both together.
    if (className == "android.content.Context" && field == "VIBRATOR_SERVICE")
        return Ok(std::string("vibrator"));
    return vk::DesktopNativeBridge::GetStaticField(className, field);
}

vk::NativeResult WebActivityBridge::GetCurrentActivity() { return Ok(Activity); }

vk::NativeResult WebActivityBridge::CallMethod(vk::NativeObject target, std::string_view method,
                                               const std::vector<vk::NativeValue>& args)
{
    if (target == Activity && method == "getSystemService" && args.size() == 1) {
        const auto* name = std::get_if<std::string>(&args[0]);
        // Without browser vibration the call still succeeds, but with a default handle in place of
        // the vibrator's.
        if (name && *name == "vibrator")
            return Ok(canVibrate_ ? Vibrator : vk::NativeObject{});
    }
    if (target == Vibrator) {
        if (method == "hasVibrator")
            return Ok(canVibrate_);
        if (method == "hasAmplitudeControl")
            return Ok(false);
        // The argument is either a plain duration or the handle of a stored effect; other types go
        // on to the base class.
        if (method == "vibrate" && args.size() == 1) {
            if (const auto* ms = std::get_if<long long>(&args[0]))
                return Vibrate({int(*ms)}) ? Ok() : vk::NativeResult{false, {}, "navigator.vibrate refused"};
            if (const auto* effect = std::get_if<vk::NativeObject>(&args[0])) {
                const auto it = effects_.find(effect->id);
                if (it == effects_.end())
                    return {false, {}, "no such effect"};
                // navigator.vibrate's pattern starts with a vibration, Android's with a pause: a leading
                // zero vibration keeps the order.
                std::vector<int> pattern{0};
                // The stored 0, 80, 20, 40 is sent as 0, 0, 80, 20, 40, which puts 80 and 40 on
                // vibrating positions.
                for (long long ms : it->second)
                    pattern.push_back(int(ms));
                return Vibrate(pattern) ? Ok() : vk::NativeResult{false, {}, "navigator.vibrate refused"};
            }
        }
    }
    return vk::DesktopNativeBridge::CallMethod(target, method, args);
}

// Erasing an unknown id does nothing, so releasing the activity or the vibrator changes nothing.
void WebActivityBridge::Release(vk::NativeObject object) { effects_.erase(object.id); }

bool WebActivityBridge::VibrateHandheld() { return canVibrate_ && Vibrate({PlainVibrationMs}); }

void WebActivityBridge::ForwardVolumeKeys(vk::Engine& engine) const
{
    if (!capturing_)
        return;
    const vk::Input& input = engine.input();
    auto forward = [&](const char* key) { engine.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", key); };
    // Keys joined in one condition give one message per frame, even if several go down together.
    if (input.GetKeyDown(vk::Key::Space) || input.GetKeyDown(vk::Key::PageUp) || input.GetKeyDown(vk::Key::VolumeUp))
        forward("VolumeUp");
    if (input.GetKeyDown(vk::Key::PageDown) || input.GetKeyDown(vk::Key::VolumeDown))
        forward("VolumeDown");
}
