#pragma once
// The player's stored preferences: screen orientation, aim sensitivity, graphics quality (detected from
// the device until the player picks a preset), the tutorial switch and the player height. Values live in
// RuntimeBootstrap::contentState.preferences (these functions are its only writers); each is stored under a "gyro." key of the engine's settings store and the
// store is flushed after every write. Loaded once at start-up (RuntimeBootstrap::BuildRuntimeScene),
// changed only from the menu, which shows the labels below and calls the toggles.
#include "Content/PreferenceModes.h"

#include <string>

namespace vk {
struct DeviceInfo;
}

namespace velkaro {
class AimSolver;
}

namespace velkaro::RuntimeBootstrap {

// Stored keys.
inline constexpr const char* ScreenOrientationModeKey = "gyro.screen_orientation_mode";
inline constexpr const char* AimSensitivityModeKey = "gyro.aim_sensitivity_mode";
inline constexpr const char* GraphicsQualityModeKey = "gyro.graphics_quality_mode";
inline constexpr const char* GraphicsQualityUserOverrideKey = "gyro.graphics_quality_user_override";
inline constexpr const char* GameplayTutorialEnabledKey = "gyro.gameplay_tutorial.enabled";
inline constexpr const char* PlayerHeightInchesKey = "gyro.player.height_inches";
inline constexpr const char* DryFireEnabledKey = "gyro.dry_fire.enabled";
inline constexpr const char* DryFireRecockKey = "gyro.dry_fire.auto_recock";

// Dry fire's fast practice: how long after a press the hammer or striker re-cocks by itself.
inline constexpr float DryFireRecockSeconds = 0.35f;

inline constexpr int MinPlayerHeightInches = 60;
inline constexpr int MaxPlayerHeightInches = 84;

// ---- loading (start-up, in this order after the time profiles) ----
void LoadGameplayScreenOrientationPreference(); // any non-zero stored value means Inverted
void LoadAimSensitivityPreference();            // outside 0..3 means Medium
// The player's preset when one was chosen, else the one detected from the device (not stored).
void LoadGraphicsQualityPreference();

// ---- saving: set the in-memory value, write the key, flush ----
void SaveGameplayScreenOrientationPreference(GameplayScreenOrientationMode mode);
void SaveAimSensitivityPreference(AimSensitivityMode mode);
// Also marks the preset as the player's own choice.
void SaveGraphicsQualityPreference(GraphicsQualityMode mode);
void SetGameplayTutorialEnabled(bool enabled);
bool IsGameplayTutorialEnabled();
// Dry-fire practice (off unless chosen): rounds other than the sight calibration run with training
// magazines. Its re-cock option (off: rack by hand) is stored apart and kept while dry fire is off.
void SetDryFireEnabled(bool enabled);
bool IsDryFireEnabled();
void SetDryFireRecockEnabled(bool enabled);
bool IsDryFireRecockEnabled();

// ---- applying ----
// Sets the solver's gyroscope multiplier from aimSensitivityMode. A solver given here is the one the
// preference follows from then on (the session's, configured at start-up); null applies it to that one.
void ApplyAimSensitivityPreference(AimSolver* aim);
// Pushes the current mode's preset onto the platform (quality level, resolution scale, lights, camera
// switches, render-image samples).
void ApplyGraphicsQualityPreference();

// ---- menu toggles: change, store and (for sensitivity and quality) apply at once ----
void ToggleGameplayScreenOrientation();
void CycleAimSensitivityPreference();
void CycleGraphicsQualityPreference();
void ToggleGameplayTutorial();
void ToggleDryFire();
void ToggleDryFireRecock();

// ---- queries ----
GraphicsQualityMode ParseGraphicsQualityMode(int raw); // 0..3 kept, else High
int GetPlatformQualityLevelIndex(GraphicsQualityMode mode);
float GetGraphicsResolutionScale(GraphicsQualityMode mode);
int GetGraphicsPixelLightCount(GraphicsQualityMode mode);
bool ShouldAllowCameraHdr(GraphicsQualityMode mode);
bool ShouldAllowCameraMsaa(GraphicsQualityMode mode);
int GetGraphicsRenderTextureAntiAliasing(GraphicsQualityMode mode);
// Of the current mode.
int GetGraphicsMagnifierRenderHeight();
int GetGraphicsShowcaseRenderSide(bool compactMenu);
// Whether the range's floor and walls carry their surface pictures (Extra High only): a picture on
// them is a texture read for most of the screen's pixels, which a software rasteriser feels.
bool ShouldDrawRoomSurfacePictures();
float GetAimSensitivityMultiplier(AimSensitivityMode mode);
GraphicsQualityMode DetectRecommendedGraphicsQuality();
GraphicsQualityMode DetectRecommendedGraphicsQuality(const vk::DeviceInfo& device);
std::string BuildGraphicsQualityDeviceSummary();
std::string BuildGraphicsQualityDeviceSummary(const vk::DeviceInfo& device);

// ---- player height and eye level ----
// 1.76 m (default eye level plus eye-to-top offset) in whole inches: 69.
int GetDefaultPlayerHeightInches();
int ClampPlayerHeightInches(int inches);
// Reads the stored height, clamps it and applies it without storing; returns the inches.
int LoadPlayerHeightPreference();
// Clamps, sets playerEyeLevelMeters (inches x 0.0254 - 0.12, at least 0.1) and stores when asked.
void ApplyPlayerHeightInches(int inches, bool store);
// The height the current eye level stands for.
int GetPlayerHeightInches();
// Menu display in feet (one decimal, 5.0 to 7.0) and back to whole inches (60 to 84).
float GetPlayerHeightFeet(int inches);
int ConvertPlayerHeightFeetToInches(float feet);

// ---- labels (rich text: bold and line feed) ----
// `desktop`: a desktop window's words (no volume buttons or gyroscope there; the phone keeps its texts).
std::string GetGameplayScreenOrientationLabel(GameplayScreenOrientationMode mode, bool desktop = false);
std::string GetAimSensitivityOptionLabel(AimSensitivityMode mode);
std::string GetAimSensitivityLabel(AimSensitivityMode mode, bool desktop = false);
std::string GetGraphicsQualityOptionLabel(GraphicsQualityMode mode);
std::string GetGraphicsQualityLabel(GraphicsQualityMode mode);
std::string GetGameplayTutorialLabel(bool enabled);
std::string GetDryFireLabel(bool enabled);
std::string GetDryFireRecockLabel(bool enabled);
std::string GetIronSightsCalibrationLabel();

} // namespace velkaro::RuntimeBootstrap
