/*
 * Keeps the player's display, control and height settings, with the values in use in
 * contentState.preferences and the lasting ones in the engine's settings store. Load functions
 * fill the state from the store, Save functions change both, and Apply functions pass the state on
 * to the aim solver or the platform. Loading or saving sensitivity or graphics quality does not
 * put it into effect, so the matching Apply call has to follow, as the Cycle functions do. The
 * tutorial and dry fire switches have no copy in the state and are read from the store at each
 * query. With no engine running, reads give their defaults and writes to the store are dropped.
 */
#include "Content/Preferences.h"

#include "Content/ContentState.h"
#include "Content/GameConstants.h"
#include "Content/WeaponCatalog.h"
#include "Input/AimSolver.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velkaro::RuntimeBootstrap {

namespace {

// Looked up at each use rather than kept, so it follows the current engine; null while there is
// none, which callers must check.
vk::SettingsStore* Store()
{
    vk::Engine* engine = vk::Engine::Current();
    return engine ? &engine->settings() : nullptr;
}

vk::DeviceInfo ThisDevice()
{
    const vk::Engine* engine = vk::Engine::Current();
    // Even without an engine a device description is returned, so detection and its summary have
    // something to work on.
    return engine ? engine->device() : vk::DeviceInfo::Current(1, 1);
}

void WriteInt(const char* key, int value)
{
    if (vk::SettingsStore* store = Store()) {
        store->SetInt(key, value);
        // Saved with each write, so a changed setting does not wait for some later save.
        store->Save();
    }
}

int ReadInt(const char* key, int defaultValue)
{
    vk::SettingsStore* store = Store();
    // The default covers both a missing key and a missing store; neither can be told apart from a
    // stored value equal to it.
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

int ModeIndex(GraphicsQualityMode mode) { return static_cast<int>(mode); }
// The range shared by AimSensitivityMode and GraphicsQualityMode, both numbered 0 to 3. It guards
// the casts from stored integers and the array lookups below, so a fifth mode means changing this
// test, the tables and the "% 4" of the cycling.
bool IsKnownMode(int index) { return index >= 0 && index <= 3; }

// Indexed by GraphicsQualityMode. Within a row the names stand in order of preference, so Extra
// High settles for "High" only when neither "Ultra" nor "Very High" exists.
const std::array<std::vector<std::string_view>, 4> QualityLevelCandidates{{
    {"Low", "Very Low"},
    {"Medium"},
    {"High", "Very High"},
    {"Ultra", "Very High", "High"},
}};

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char may hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The option names shared by sensitivity and quality; out of range gives `fallback`.
std::string OptionName(int index, const char* fallback)
{
    static constexpr std::array<const char*, 4> names{"Low", "Medium", "High", "Extra High"};
    return IsKnownMode(index) ? names[static_cast<size_t>(index)] : fallback;
}

} // namespace

// ---------------------------------------------------------------- orientation, sensitivity, tutorial

void LoadGameplayScreenOrientationPreference()
{
    // Any value other than 0 reads as Inverted, so no stored number is out of range here.
    contentState.preferences.gameplayScreenOrientationMode = ReadInt(ScreenOrientationModeKey, 0) != 0 ? GameplayScreenOrientationMode::Inverted
                                                                                   : GameplayScreenOrientationMode::Normal;
}

void SaveGameplayScreenOrientationPreference(GameplayScreenOrientationMode mode)
{
    contentState.preferences.gameplayScreenOrientationMode = mode;
    WriteInt(ScreenOrientationModeKey, static_cast<int>(mode));
}

void LoadAimSensitivityPreference()
{
    const int raw = ReadInt(AimSensitivityModeKey, 1);
    // A missing key gives 1, Medium; a stored 7 is out of range and also gives Medium.
    contentState.preferences.aimSensitivityMode = IsKnownMode(raw) ? static_cast<AimSensitivityMode>(raw) : AimSensitivityMode::Medium;
}

void SaveAimSensitivityPreference(AimSensitivityMode mode)
{
    contentState.preferences.aimSensitivityMode = mode;
    WriteInt(AimSensitivityModeKey, static_cast<int>(mode));
}

float GetAimSensitivityMultiplier(AimSensitivityMode mode)
{
    switch (mode) {
    case AimSensitivityMode::Low: return 0.7f;
    case AimSensitivityMode::Medium: return 1.0f;
    case AimSensitivityMode::High: return 1.35f;
    case AimSensitivityMode::ExtraHigh: return 1.75f;
    }
    // Reached when the mode holds a number outside the enum; it then steers as Medium does.
    return 1.0f;
}

void ApplyAimSensitivityPreference(AimSolver* aim)
{
    // A solver passed in is remembered, so later calls with null, as when the menu cycles the
    // setting, reach the same one. If none is known the call does nothing, and the mode waits in
    // the state for the next call.
    if (aim)
        contentState.preferences.sensitivityAim = aim;
    AimSolver* target = contentState.preferences.sensitivityAim.Get();
    if (target)
        target->SetGyroSensitivityMultiplier(GetAimSensitivityMultiplier(contentState.preferences.aimSensitivityMode));
}

void SetGameplayTutorialEnabled(bool enabled) { WriteInt(GameplayTutorialEnabledKey, enabled ? 1 : 0); }

// On unless stored otherwise, while the two dry fire switches below are off by default. Just the
// value 1 counts as on.
bool IsGameplayTutorialEnabled() { return ReadInt(GameplayTutorialEnabledKey, 1) == 1; }

void SetDryFireEnabled(bool enabled) { WriteInt(DryFireEnabledKey, enabled ? 1 : 0); }

bool IsDryFireEnabled() { return ReadInt(DryFireEnabledKey, 0) == 1; }

void SetDryFireRecockEnabled(bool enabled) { WriteInt(DryFireRecockKey, enabled ? 1 : 0); }

bool IsDryFireRecockEnabled() { return ReadInt(DryFireRecockKey, 0) == 1; }

void ToggleGameplayScreenOrientation()
{
    // Goes through the Save function, so the flipped mode is stored as well.
    SaveGameplayScreenOrientationPreference(contentState.preferences.gameplayScreenOrientationMode == GameplayScreenOrientationMode::Inverted
                                                ? GameplayScreenOrientationMode::Normal
                                                : GameplayScreenOrientationMode::Inverted);
}

void CycleAimSensitivityPreference()
{
    // Wraps round: Extra High is 3, and (3 + 1) % 4 is 0, Low. The range test that follows catches
    // a negative result, which a negative mode would give.
    const int next = (static_cast<int>(contentState.preferences.aimSensitivityMode) + 1) % 4;
    SaveAimSensitivityPreference(static_cast<AimSensitivityMode>(IsKnownMode(next) ? next : 0));
    ApplyAimSensitivityPreference(nullptr);
}

void CycleGraphicsQualityPreference()
{
    const int next = (ModeIndex(contentState.preferences.graphicsQualityMode) + 1) % 4;
    // Saving marks the mode as the player's choice, so one step from an automatic High fixes Extra
    // High and ends the automatic selection for later loads too.
    SaveGraphicsQualityPreference(static_cast<GraphicsQualityMode>(IsKnownMode(next) ? next : 0));
    ApplyGraphicsQualityPreference();
}

void ToggleGameplayTutorial() { SetGameplayTutorialEnabled(!IsGameplayTutorialEnabled()); }

void ToggleDryFire() { SetDryFireEnabled(!IsDryFireEnabled()); }

void ToggleDryFireRecock() { SetDryFireRecockEnabled(!IsDryFireRecockEnabled()); }

// ---------------------------------------------------------------- graphics quality

GraphicsQualityMode ParseGraphicsQualityMode(int raw)
{
    // An out-of-range number becomes High here, where sensitivity falls back to Medium.
    return IsKnownMode(raw) ? static_cast<GraphicsQualityMode>(raw) : GraphicsQualityMode::High;
}

void LoadGraphicsQualityPreference()
{
    vk::SettingsStore* store = Store();
    // A stored mode counts only together with the override flag; without both, the mode is
    // detected again.
    const bool chosen = store && store->HasKey(GraphicsQualityModeKey) && store->GetInt(GraphicsQualityUserOverrideKey, 0) == 1;
    contentState.preferences.graphicsQualityUserOverride = chosen;
    if (chosen) {
        contentState.preferences.graphicsQualityMode = ParseGraphicsQualityMode(store->GetInt(GraphicsQualityModeKey, 2));
        vk::Log::Info("GraphicsQuality", "Loaded saved preset " + GetGraphicsQualityOptionLabel(contentState.preferences.graphicsQualityMode) + ".");
        return;
    }
    const vk::DeviceInfo device = ThisDevice();
    // The detected mode goes into the state but not into the store, so it is worked out afresh at
    // each load until the player chooses one.
    contentState.preferences.graphicsQualityMode = DetectRecommendedGraphicsQuality(device);
    vk::Log::Info("GraphicsQuality", "Auto-selected " + GetGraphicsQualityOptionLabel(contentState.preferences.graphicsQualityMode) + " based on " +
                                         BuildGraphicsQualityDeviceSummary(device) + ".");
}

void SaveGraphicsQualityPreference(GraphicsQualityMode mode)
{
    contentState.preferences.graphicsQualityMode = mode;
    // Set even when there is no store, so the label drops "(Auto)" for this session in any case.
    contentState.preferences.graphicsQualityUserOverride = true;
    if (vk::SettingsStore* store = Store()) {
        store->SetInt(GraphicsQualityModeKey, ModeIndex(mode));
        store->SetInt(GraphicsQualityUserOverrideKey, 1);
        store->Save();
    }
}

int GetPlatformQualityLevelIndex(GraphicsQualityMode mode)
{
    vk::Engine* engine = vk::Engine::Current();
    const std::vector<std::string> none;
    const std::vector<std::string>& levels = engine ? engine->platform().qualityLevelNames : none;
    const int index = ModeIndex(mode);
    if (IsKnownMode(index)) {
        // Candidates form the outer loop, so preference beats position in the platform's list.
        // With levels "Low", "High", "Very High", Extra High finds no "Ultra" and takes "Very
        // High", index 2, although "High" comes earlier.
        for (std::string_view candidate : QualityLevelCandidates[static_cast<size_t>(index)])
            for (size_t i = 0; i < levels.size(); ++i)
                if (EqualsIgnoringCase(levels[i], candidate))
                    return static_cast<int>(i);
    }
    const int count = static_cast<int>(levels.size());
    // With no name matched, the mode's number plus one is used, held to the list. Among three
    // unfamiliar levels Medium gives 2, and Extra High gives 4, cut to 2. An empty list gives 0.
    return count > 0 ? std::clamp(index + 1, 0, count - 1) : 0;
}

float GetGraphicsResolutionScale(GraphicsQualityMode mode)
{
    switch (mode) {
    case GraphicsQualityMode::Low: return 0.72f;
    case GraphicsQualityMode::Medium: return 0.86f;
    // High and Extra High both render at full scale; they differ in the light count, anti-aliasing
    // and render sizes below.
    default: return 1.0f;
    }
}

int GetGraphicsPixelLightCount(GraphicsQualityMode mode)
{
    const int index = ModeIndex(mode);
    // Gives 12, 20, 28 and 36 from Low to Extra High; an unknown mode gets High's 28.
    return IsKnownMode(index) ? 12 + 8 * index : 28;
}

bool ShouldAllowCameraHdr(GraphicsQualityMode mode)
{
    return mode == GraphicsQualityMode::High || mode == GraphicsQualityMode::ExtraHigh;
}

// Tied to the HDR rule, so a change there moves both.
bool ShouldAllowCameraMsaa(GraphicsQualityMode mode) { return ShouldAllowCameraHdr(mode); }

int GetGraphicsRenderTextureAntiAliasing(GraphicsQualityMode mode)
{
    switch (mode) {
    case GraphicsQualityMode::High: return 2;
    case GraphicsQualityMode::ExtraHigh: return 4;
    default: return 1;
    }
}

int GetGraphicsMagnifierRenderHeight()
{
    const int index = ModeIndex(contentState.preferences.graphicsQualityMode);
    // Gives 512, 768, 1024 and 1280; an unknown mode gets High's 1024.
    return IsKnownMode(index) ? 512 + 256 * index : 1024;
}

int GetGraphicsShowcaseRenderSide(bool compactMenu)
{
    static constexpr std::array<std::array<int, 2>, 4> sides{{{576, 640}, {768, 832}, {896, 1024}, {1152, 1280}}};
    const int index = ModeIndex(contentState.preferences.graphicsQualityMode);
    // Rows are modes and the second column is the compact menu, which gets the larger side: High
    // gives 896, or 1024 when compact. An unknown mode uses High's row.
    const auto& row = sides[static_cast<size_t>(IsKnownMode(index) ? index : 2)];
    return row[compactMenu ? 1 : 0];
}

bool ShouldDrawRoomSurfacePictures() { return contentState.preferences.graphicsQualityMode == GraphicsQualityMode::ExtraHigh; }

void ApplyGraphicsQualityPreference()
{
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return;
    // The platform values all derive from this one mode, so they change together. Without an
    // engine nothing is applied, and the call has to be repeated once there is one.
    const GraphicsQualityMode mode = contentState.preferences.graphicsQualityMode;
    vk::PlatformState& p = engine->platform();
    p.qualityLevel = GetPlatformQualityLevelIndex(mode);
    p.resolutionScale = GetGraphicsResolutionScale(mode);
    p.pixelLightCount = GetGraphicsPixelLightCount(mode);
    p.cameraHdrAllowed = ShouldAllowCameraHdr(mode);
    p.cameraMsaaAllowed = ShouldAllowCameraMsaa(mode);
    p.renderTextureAntiAliasing = GetGraphicsRenderTextureAntiAliasing(mode);
}

GraphicsQualityMode DetectRecommendedGraphicsQuality() { return DetectRecommendedGraphicsQuality(ThisDevice()); }

// Adds up points for memory, graphics memory, cores and clock, then takes some off for a large
// display and for a mobile platform. A phone with 8000 MB (+3), 3000 MB graphics (+3), 8 cores
// (+2), 2400 MHz (+1) and a 2400x1080 screen (0) loses 1 for being mobile and ends at 8, High.
GraphicsQualityMode DetectRecommendedGraphicsQuality(const vk::DeviceInfo& device)
{
    int score = 0;
    // A reading of 0 or less scores nothing either way, whereas a small positive one such as 3000
    // costs 2 points. Graphics memory below is treated alike.
    const int memory = std::max(0, device.systemMemoryMb);
    if (memory >= 12000)
        score += 4;
    else if (memory >= 8000)
        score += 3;
    else if (memory >= 6000)
        score += 2;
    else if (memory >= 4000)
        score += 1;
    else if (memory > 0)
        score -= 2;

    const int graphics = std::max(0, device.graphicsMemoryMb);
    if (graphics >= 6000)
        score += 4;
    else if (graphics >= 3000)
        score += 3;
    else if (graphics >= 1500)
        score += 2;
    else if (graphics >= 768)
        score += 1;
    else if (graphics > 0)
        score -= 2;

    // Unlike memory, a missing core count is not neutral: it becomes 1 and costs a point. Five
    // cores score 0.
    const int processors = std::max(1, device.processorCount);
    if (processors >= 8)
        score += 2;
    else if (processors >= 6)
        score += 1;
    else if (processors <= 4)
        score -= 1;

    // Clocks from 1501 to 1999 MHz, and readings of 0 or less, leave the score as it is.
    const int mhz = device.processorFrequencyMhz;
    if (mhz >= 2600)
        score += 2;
    else if (mhz >= 2000)
        score += 1;
    else if (mhz > 0 && mhz <= 1500)
        score -= 1;

    // Multiplied in 64 bits so that large sides cannot overflow an int. 2560x1440 is 3686400
    // pixels and costs 1 point; 3840x2160 is 8294400 and costs 2.
    const std::int64_t pixels = std::int64_t(std::max(1, device.screenWidth)) * std::max(1, device.screenHeight);
    if (pixels >= 5000000)
        score -= 2;
    else if (pixels >= 3200000)
        score -= 1;

    if (device.mobilePlatform)
        score -= 1;

    // The bands are below 2 Low, 2 to 5 Medium, 6 to 9 High and from 10 Extra High. The highest
    // possible total is 12, or 11 on a mobile platform, so Extra High needs strong marks almost
    // throughout.
    if (score < 2)
        return GraphicsQualityMode::Low;
    if (score <= 5)
        return GraphicsQualityMode::Medium;
    if (score <= 9)
        return GraphicsQualityMode::High;
    return GraphicsQualityMode::ExtraHigh;
}

std::string BuildGraphicsQualityDeviceSummary() { return BuildGraphicsQualityDeviceSummary(ThisDevice()); }

std::string BuildGraphicsQualityDeviceSummary(const vk::DeviceInfo& device)
{
    // Readings are floored for display: sizes and clock at 0, cores and screen sides at 1.
    return vk::Format("{0} MB RAM, {1} MB GPU RAM, {2} CPU cores @ {3} MHz, {4}x{5} display", std::max(0, device.systemMemoryMb),
                      std::max(0, device.graphicsMemoryMb), std::max(1, device.processorCount),
                      std::max(0, device.processorFrequencyMhz), std::max(1, device.screenWidth), std::max(1, device.screenHeight));
}

// ---------------------------------------------------------------- player height

int GetDefaultPlayerHeightInches()
{
    // The inverse of ApplyPlayerHeightInches: the offset from the eyes to the top of the head is
    // added back before converting to inches.
    return vk::math::RoundHalfToEven((double(DefaultEyeLevelMeters) + double(EyeToTopOffsetMeters)) / double(InchesToMeters));
}

int ClampPlayerHeightInches(int inches) { return std::clamp(inches, MinPlayerHeightInches, MaxPlayerHeightInches); }

int LoadPlayerHeightPreference()
{
    // The default is clamped as well as the stored value, so both a first start and an
    // out-of-range entry end inside the limits.
    const int inches = ClampPlayerHeightInches(ReadInt(PlayerHeightInchesKey, ClampPlayerHeightInches(GetDefaultPlayerHeightInches())));
    // Not stored again, since this value has just been read.
    ApplyPlayerHeightInches(inches, false);
    return inches;
}

void ApplyPlayerHeightInches(int inches, bool store)
{
    const int clamped = ClampPlayerHeightInches(inches);
    // The state holds the eye level, not the height; the floor of 0.1 m keeps it positive whatever
    // the constants are.
    contentState.preferences.playerEyeLevelMeters = std::max(0.1f, float(clamped) * InchesToMeters - EyeToTopOffsetMeters);
    if (store)
        WriteInt(PlayerHeightInchesKey, clamped);
}

int GetPlayerHeightInches()
{
    // Works the inches back out of the eye level; rounding removes the small float error of the
    // conversion.
    return ClampPlayerHeightInches(
        vk::math::RoundHalfToEven((double(contentState.preferences.playerEyeLevelMeters) + double(EyeToTopOffsetMeters)) / double(InchesToMeters)));
}

float GetPlayerHeightFeet(int inches)
{
    // Decimal feet to one place, not feet and inches: 70 inches is 5.83 and becomes 5.8. A tie
    // goes to the even tenth, so 69 inches, 5.75, also becomes 5.8.
    const float feet = float(vk::math::RoundHalfToEven(double(inches) / 12.0 * 10.0)) / 10.0f;
    return std::clamp(feet, 5.0f, 7.0f);
}

int ConvertPlayerHeightFeetToInches(float feet)
{
    // A tenth of a foot is 1.2 inches, so feet are coarser than inches: 5.8 gives 69.6, rounded to
    // 70, even if the feet came from 69.
    return ClampPlayerHeightInches(vk::math::RoundHalfToEven(double(feet) * 12.0));
}

// ---------------------------------------------------------------- labels

std::string GetGameplayScreenOrientationLabel(GameplayScreenOrientationMode mode, bool desktop)
{
    // The same mode is described by the picture on a desktop and by the side of the volume buttons
    // on a handheld.
    if (mode == GameplayScreenOrientationMode::Inverted)
        return desktop ? "Screen Orientation: <b>Inverted</b>\nThe range is drawn upside down"
                       : "Screen Orientation: <b>Inverted</b>\nVolume buttons are on the right side";
    return desktop ? "Screen Orientation: <b>Normal</b>\nThe range is drawn upright"
                   : "Screen Orientation: <b>Normal</b>\nVolume buttons are on the left side";
}

std::string GetAimSensitivityOptionLabel(AimSensitivityMode mode) { return OptionName(static_cast<int>(mode), "Medium"); }

std::string GetAimSensitivityLabel(AimSensitivityMode mode, bool desktop)
{
    return "Aim Sensitivity: <b>" + GetAimSensitivityOptionLabel(mode) + "</b>\nChanges how strongly " +
           (desktop ? "the mouse steers" : "gyro movement steers") + " the weapon";
}

std::string GetGraphicsQualityOptionLabel(GraphicsQualityMode mode) { return OptionName(ModeIndex(mode), "High"); }

std::string GetGraphicsQualityLabel(GraphicsQualityMode mode)
{
    static constexpr std::array<const char*, 4> lines{
        "\nLower render detail for older or hot-running devices",
        "\nBalanced render scale and magnifier detail",
        "\nSharper image with full-quality rendering",
        "\nMaximum clarity for fast devices",
    };
    // An unknown mode is turned into High before both lookups, so the name and the line beneath it
    // agree.
    const int index = IsKnownMode(ModeIndex(mode)) ? ModeIndex(mode) : 2;
    std::string label = "Graphics Quality: <b>" + OptionName(index, "High") + "</b>";
    // "(Auto)" marks a detected mode and goes away once SaveGraphicsQualityPreference has run.
    if (!contentState.preferences.graphicsQualityUserOverride)
        label += " (Auto)";
    return label + lines[static_cast<size_t>(index)];
}

std::string GetGameplayTutorialLabel(bool enabled)
{
    return enabled ? "Show Tutorial: Enabled" : "Show Tutorial: Disabled";
}

std::string GetDryFireLabel(bool enabled)
{
    // Works from its argument and does not read the store, so the caller passes the current
    // switch; the tutorial and re-cock labels do likewise.
    return enabled ? "Dry Fire: <b>On</b>\nEmpty training magazines: practise the press, no shots"
                   : "Dry Fire: <b>Off</b>\nLive rounds";
}

std::string GetDryFireRecockLabel(bool enabled)
{
    return enabled ? "Dry Fire Re-cock: <b>Automatic</b>\nThe gun re-cocks itself after each press"
                   : "Dry Fire Re-cock: <b>Rack</b>\nRack the slide after each press, as on the real pistol";
}

std::string GetIronSightsCalibrationLabel()
{
    return "Iron Sights: <b>" + GetActiveWeaponDisplayLabel() + "</b>\nSet your prefered hold for aiming";
}

} // namespace velkaro::RuntimeBootstrap
