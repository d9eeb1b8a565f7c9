#pragma once
// Vibrates the phone with a short recoil pulse for every live round: listens to the controller's
// ShotFired, limits the pulse rate and drives the Android vibrator through the native bridge — a
// shaped waveform where amplitudes are supported, a timed vibration on older systems, and the plain
// handheld vibration as the last resort (also whenever a platform call fails). One per session root;
// start-up and every round start apply the weapon's profile and bind it to the controller.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/platform/NativeBridge.h"

#include <array>
#include <cstdint>
#include <vector>

namespace velkaro {

class WeaponController;
struct WeaponDefinition;

class WeaponHaptics : public vk::Component {
public:
    static constexpr std::array<long long, 7> ShotWaveTimingsMs{0, 16, 9, 24, 12, 18, 24};
    static constexpr std::array<int, 7> ShotWaveAmplitudes{0, 255, 0, 228, 0, 176, 0};

    void ApplyWeaponDefinition(const WeaponDefinition* definition);
    void Configure(WeaponController* controller);
    static std::vector<int> BuildScaledAmplitudes(float intensity);
    static long long GetPatternDurationMs();

    void HandleShot();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    vk::Ref<WeaponController> weapon;
    bool enableShotHaptics = true;
    float shotHapticIntensity = 1;
    float minimumShotIntervalMs = 55;
    vk::NativeObject vibrator;
    bool vibratorInitialized = false;
    bool hasAmplitudeControl = false;
    int androidSdkInt = -1;
    float nextAllowedShotTime = 0;

private:
    void TriggerShotHaptic();
    bool TryInitializeAndroidVibrator();
    void VibrateHandheld();
    void Attach();
    void Detach();

    vk::EventHandle shotHandle_ = 0;
    WeaponController* attachedTo_ = nullptr;
};

} // namespace velkaro
