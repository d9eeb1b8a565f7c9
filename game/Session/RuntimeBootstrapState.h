#pragma once
// The process-wide session state of RuntimeBootstrap: every field lives for the session, which ends
// with the engine RuntimeBootstrap::Initialize ran on (Shutdown resets it then), and is touched only on
// the main thread. Defaults are those of a fresh start. Tests that fill it without Initialize reset it
// with `RuntimeBootstrap::state = {}` themselves.
#include "Content/PreferenceModes.h"
#include "Content/RoundTimeProfile.h"

#include "engine/core/Object.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vk {
class SceneObject;
class Component;
class Text;
class RectTransform;
class Button;
struct Sprite;
} // namespace vk

namespace velkaro {

struct WeaponDefinition;
struct RangeLevelDefinition;
struct TargetDefinition;
struct GameConfig;
struct PlinkingTargetSummary;
struct PlinkingTargetGridCell;
class VolumeButtonInput;
class AimSolver;
class RoundCompleteRunner;
class RangeGestureInput;
class TargetMagnifierView;

// A decoded round-history snapshot (rows bottom up): the full picture for the preview, or a thumbnail
// of a history card.
struct CachedImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
};

struct RuntimeBootstrapState {
    bool initialized = false;
    bool gameStarted = false;
    vk::Ref<vk::SceneObject> activeMenu, activeHud, activeRange, activeCameraRig;
    vk::Ref<vk::SceneObject> activeTargetTransform; // the scored target (or course root) of the range
    vk::Ref<VolumeButtonInput> volumeInputBridge;
    vk::Ref<AimSolver> activeAimSolver;
    int lastScore = -1;
    int lastXCount = 0;
    bool lastRoundWasTimedPlinking = false;
    float targetDistance = 0; // metres; 0 is replaced by the level's default at start-up
    bool debugSightAdjustActive = false;
    std::shared_ptr<GameConfig> activeConfig;
    std::vector<std::shared_ptr<WeaponDefinition>> availableWeapons;
    std::vector<std::shared_ptr<RangeLevelDefinition>> availableLevels;
    std::vector<std::shared_ptr<TargetDefinition>> availableTargets;
    std::vector<std::string> selectedPlinkingTargetIds, selectedPlinkingBackRowTargetIds;
    std::shared_ptr<WeaponDefinition> activeWeaponDefinition;
    std::shared_ptr<RangeLevelDefinition> activeLevelDefinition;
    std::shared_ptr<TargetDefinition> activeTargetDefinition;
    int activeWeaponIndex = 0, activeLevelIndex = 0, activeTargetIndex = 0;
    int activePlinkingTargetCount = 5;
    bool activeRoundUsesTimer = false;
    float activeRoundTimeLimitSeconds = 0, activeRoundTimeRemainingSeconds = 0;
    std::string activeRoundTimeProfileLabel;
    float activeRoundStartedAtTime = 0;
    bool activeRoundCompletedByRules = false;
    int selectedBullseyeTimeProfileIndex = 0;
    int selectedPlinkingTimeProfileIndex = 1;
    GameplayScreenOrientationMode gameplayScreenOrientationMode = GameplayScreenOrientationMode::Normal;
    AimSensitivityMode aimSensitivityMode = AimSensitivityMode::Medium;
    GraphicsQualityMode graphicsQualityMode = GraphicsQualityMode::High;
    bool graphicsQualityUserOverride = false;
    float playerEyeLevelMeters = 1.64f;
    float m1911ReferenceBoundsMagnitude = -1;
    // History card thumbnails by snapshot file name and size (RoundHistoryThumbnailKey; small copies:
    // full pictures are never kept).
    std::map<std::string, std::shared_ptr<CachedImage>> roundHistoryThumbnailCache;
    // The plinking grid overlay's cells (PlinkingSummaries.h lays them out); the heads-up display owns
    // the overlay (PlinkingTargetGrid.h), sets its size here and shows it while
    // plinkingTargetGridOverlayVisible.
    std::vector<std::shared_ptr<PlinkingTargetGridCell>> plinkingTargetGridTexts;
    vk::Ref<vk::SceneObject> plinkingTargetGridOverlay;
    bool plinkingTargetGridOverlayVisible = false;
    float plinkingTargetGridOverlayWidth = 0, plinkingTargetGridOverlayHeight = 0;
    std::vector<std::shared_ptr<PlinkingTargetSummary>> plinkingTargetSummaries;
    bool roundCompleteSequenceActive = false;
    vk::Ref<RoundCompleteRunner> roundCompleteRunner;
    vk::Ref<vk::SceneObject> roundCompletePanel, ceaseFireOverlay;
    // Handles of the heads-up display (written by BuildGameplayHud).
    vk::Ref<vk::Text> previewScoreText, roundCompleteScoreText, ceaseFireText;
    vk::Ref<vk::RectTransform> previewScoreRect, roundCompleteScoreRect, roundCompleteMenuRect;
    vk::Ref<vk::Button> roundCompleteMenuButton;
    vk::Ref<RangeGestureInput> debugGestureInput;
    std::shared_ptr<vk::Sprite> roundedSprite;
    // The magnified target view (its overlay object) and whether the player holds it open.
    vk::Ref<vk::SceneObject> magnifierOverlay;
    bool magnifierTargetHeld = false;
    // Its backdrop and the rest of its round: cameras, pictures, buttons (TargetMagnifierUi.h).
    vk::Ref<vk::SceneObject> magnifierBackdrop;
    vk::Ref<TargetMagnifierView> magnifierView;
};

namespace RuntimeBootstrap {

inline RuntimeBootstrapState state;

// Named constants other parts use.
inline constexpr float YardToMeters = 0.9144f;
inline constexpr float InchesToMeters = 0.0254f;
inline constexpr float DefaultEyeLevelMeters = 1.64f;
inline constexpr float EyeToTopOffsetMeters = 0.12f;
inline constexpr float GlobalUiFontScale = 1.45f;
inline constexpr int GunRenderLayer = 8;
inline constexpr int LaneCount = 1;
inline constexpr int PlayerLaneIndex = 0;

inline const std::array<RoundTimeProfile, 3> BullseyeTimeProfiles{{
    {"slow_fire", "Slow Fire", 0},
    {"rapid_fire", "Rapid Fire", 40},
    {"pro", "Pro", 10},
}};
inline const std::array<RoundTimeProfile, 3> PlinkingTimeProfiles{{
    {"leisure", "Leisure", 0},
    {"drill", "Drill", 60},
    {"fast_action", "Fast Action", 20},
}};

} // namespace RuntimeBootstrap
} // namespace velkaro
