/*
 * Turns ShotFired events into vibrations, dropping those that follow the last one too closely. The
 * subscription lives from enabling to disabling. HandleShot applies the switch and the interval,
 * then TriggerShotHaptic uses the best vibration call the device offers. The Android vibrator is
 * looked up once, on the first shot let through, and kept until OnDestroy; when a step on that
 * route fails, VibrateHandheld is tried instead.
 */
#include "Weapons/WeaponHaptics.h"

#include "Content/WeaponDefinition.h"
#include "Weapons/WeaponController.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"

#include <algorithm>

namespace velkaro {

namespace {
constexpr int ApiWaveforms = 26;       // VibrationEffect exists from Android 8.0
constexpr int ApiVibratorManager = 31; // VibratorManager from Android 12

vk::NativeBridge* Bridge()
{
    vk::Engine* engine = vk::Engine::Current();
    return engine ? &engine->bridge() : nullptr;
}
} // namespace

void WeaponHaptics::ApplyWeaponDefinition(const WeaponDefinition* definition)
{
    // Without a haptics profile the current settings stay as they are.
    if (!definition || !definition->haptics)
        return;
    const auto& profile = *definition->haptics;
    enableShotHaptics = profile.enableShotHaptics;
    shotHapticIntensity = vk::math::Clamp01(profile.shotHapticIntensity);
    // A negative interval becomes 0, which means no limit between shots.
    minimumShotIntervalMs = std::max(profile.minimumShotIntervalMs, 0.0f);
}

void WeaponHaptics::Configure(WeaponController* controller)
{
    // Must come before the assignment: Detach unsubscribes only while weapon still refers to the
    // attached controller. A null argument keeps the present one.
    Detach();
    if (controller)
        weapon = controller;
    if (IsActiveAndEnabled())
        Attach();
}

void WeaponHaptics::OnEnable() { Attach(); }
void WeaponHaptics::OnDisable() { Detach(); }

void WeaponHaptics::OnDestroy()
{
    if (vibrator)
        if (vk::NativeBridge* bridge = Bridge())
            bridge->Release(vibrator);
    vibrator = {};
}

void WeaponHaptics::Attach()
{
    WeaponController* controller = weapon.Get();
    // Subscribing twice to the same controller would handle each shot twice.
    if (!controller || attachedTo_ == controller)
        return;
    Detach();
    shotHandle_ = controller->ShotFired.Add([this](vk::Vec3, vk::Vec3) { HandleShot(); });
    attachedTo_ = controller;
}

void WeaponHaptics::Detach()
{
    // The controller may already be gone; only touch it while the reference still reads present.
    if (attachedTo_ && weapon.Get() == attachedTo_)
        attachedTo_->ShotFired.Remove(shotHandle_);
    attachedTo_ = nullptr;
    shotHandle_ = 0;
}

std::vector<int> WeaponHaptics::BuildScaledAmplitudes(float intensity)
{
    const float scale = vk::math::Clamp01(intensity);
    std::vector<int> out;
    out.reserve(ShotWaveAmplitudes.size());
    for (int a : ShotWaveAmplitudes) {
        // Zeros are the pauses of the waveform and stay silent.
        if (a < 1) {
            out.push_back(0);
            continue;
        }
        // At intensity 0.5 an amplitude of 255 gives 127.5, rounded to the even 128. The lower
        // bound of 1 keeps a weak pulse from turning into a pause, even at intensity 0.
        const int v = vk::math::RoundHalfToEven(static_cast<double>(scale) * a);
        out.push_back(std::clamp(v, 1, 255));
    }
    return out;
}

// Pauses count too, as the older call can only buzz once for the whole length.
long long WeaponHaptics::GetPatternDurationMs()
{
    long long total = 0;
    for (long long t : ShotWaveTimingsMs)
        total += t;
    return total;
}

void WeaponHaptics::HandleShot()
{
    if (!enableShotHaptics)
        return;
    // Unscaled time, so that slowing or pausing the game does not stretch the interval.
    const float now = static_cast<float>(time().unscaledTime);
    const float interval = std::max(minimumShotIntervalMs, 0.0f) * 0.001f;
    // With 80 ms, a shot at 1.00 s blocks until 1.08 s. One at 1.05 s is dropped and does not
    // extend the block.
    if (interval > 0 && now < nextAllowedShotTime)
        return;
    nextAllowedShotTime = now + interval;
    TriggerShotHaptic();
}

void WeaponHaptics::VibrateHandheld()
{
    vk::NativeBridge* bridge = Bridge();
    if (bridge && bridge->VibrateHandheld())
        return;
    // Static, so the message appears once per run, however many instances there are.
    static bool told = false;
    if (!told) {
        told = true;
        vk::Log::Info("WeaponHaptics", "No vibrator on this platform; shots do not vibrate.");
    }
}

void WeaponHaptics::TriggerShotHaptic()
{
    vk::NativeBridge* bridge = Bridge();
    if (!bridge || !TryInitializeAndroidVibrator()) {
        VibrateHandheld();
        return;
    }
    const std::vector<long long> timings(ShotWaveTimingsMs.begin(), ShotWaveTimingsMs.end());
    if (androidSdkInt >= ApiWaveforms) {
        vk::NativeResult effect;
        // The final -1 means the waveform does not repeat. Without amplitude control only the
        // timings are passed, and shotHapticIntensity has no effect.
        if (hasAmplitudeControl)
            effect = bridge->CallStatic("android.os.VibrationEffect", "createWaveform",
                                        {timings, BuildScaledAmplitudes(shotHapticIntensity), -1LL});
        else
            effect = bridge->CallStatic("android.os.VibrationEffect", "createWaveform", {timings, -1LL});
        if (!effect.ok || !effect.Object()) {
            VibrateHandheld();
            return;
        }
        const vk::NativeResult played = bridge->CallMethod(vibrator, "vibrate", {effect.Object()});
        // Released before the result is checked, so the effect is freed on success and failure
        // alike.
        bridge->Release(effect.Object());
        if (!played.ok)
            VibrateHandheld();
        return;
    }
    // Before API 26 there are no waveforms, so this is one steady vibration.
    if (!bridge->CallMethod(vibrator, "vibrate", {GetPatternDurationMs()}).ok)
        VibrateHandheld();
}

bool WeaponHaptics::TryInitializeAndroidVibrator()
{
    if (vibratorInitialized)
        return static_cast<bool>(vibrator);
    // Set before the lookup, so a failure is remembered too and later shots go straight to the
    // fallback.
    vibratorInitialized = true;
    vk::NativeBridge* bridge = Bridge();
    if (!bridge)
        return false;
    const vk::NativeResult sdk = bridge->GetStaticField("android.os.Build$VERSION", "SDK_INT");
    if (!sdk.ok)
        return false;
    // An unreadable version becomes -1, which takes the older service route.
    androidSdkInt = static_cast<int>(sdk.Int(-1));
    const vk::NativeResult activity = bridge->GetCurrentActivity();
    if (!activity.ok || !activity.Object())
        return false;
    const vk::NativeObject activityObject = activity.Object();
    vk::NativeObject found;
    bool failed = false;
    if (androidSdkInt >= ApiVibratorManager) {
        const vk::NativeResult name = bridge->GetStaticField("android.content.Context", "VIBRATOR_MANAGER_SERVICE");
        const vk::NativeResult manager =
            name.ok ? bridge->CallMethod(activityObject, "getSystemService", {name.String()}) : vk::NativeResult{};
        failed = !name.ok || !manager.ok;
        // A call that succeeds with a null manager leaves found empty, which the check below
        // treats as failure.
        if (!failed && manager.Object()) {
            const vk::NativeResult v = bridge->CallMethod(manager.Object(), "getDefaultVibrator", {});
            failed = !v.ok;
            found = v.Object();
            bridge->Release(manager.Object());
        }
    } else {
        const vk::NativeResult name = bridge->GetStaticField("android.content.Context", "VIBRATOR_SERVICE");
        const vk::NativeResult v = name.ok ? bridge->CallMethod(activityObject, "getSystemService", {name.String()}) : vk::NativeResult{};
        failed = !name.ok || !v.ok;
        found = v.Object();
    }
    // No longer needed once the lookup is done; releasing it here covers every return below.
    bridge->Release(activityObject);
    if (failed || !found) {
        if (found)
            bridge->Release(found);
        return false;
    }
    const vk::NativeResult hasMotor = bridge->CallMethod(found, "hasVibrator", {});
    if (!hasMotor.ok || !hasMotor.Bool()) {
        bridge->Release(found);
        return false;
    }
    // Older versions lack this query, so it is skipped there.
    if (androidSdkInt >= ApiWaveforms) {
        const vk::NativeResult amplitude = bridge->CallMethod(found, "hasAmplitudeControl", {});
        if (!amplitude.ok) {
            bridge->Release(found);
            return false;
        }
        hasAmplitudeControl = amplitude.Bool();
    }
    // Stored only after all checks have passed; from here OnDestroy is responsible for releasing
    // it.
    vibrator = found;
    return true;
}

} // namespace velkaro
