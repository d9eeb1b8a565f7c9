#pragma once
// The process-wide session state of RuntimeBootstrap: every field lives for the session, which ends
// with the engine RuntimeBootstrap::Initialize ran on (Shutdown resets it then), and is touched only on
// the main thread. Defaults are those of a fresh start. Tests that fill it without Initialize reset it
// with `RuntimeBootstrap::state = {}` themselves.
#include "Content/GameConstants.h"
#include "Content/PreferenceModes.h"
#include "History/CachedImage.h"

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

// The session state, by concern. Each group names the one place that writes it; everything else reads
// it, or is handed the value it needs when it is configured.

// The configuration and the catalogs read at start-up. Written by BuildRuntimeScene (the configuration)
// and the catalog resolvers (WeaponCatalog.h, LevelCatalog.h, BuiltInTargets.h).
struct CatalogState {
    std::shared_ptr<GameConfig> activeConfig;
    std::vector<std::shared_ptr<WeaponDefinition>> availableWeapons;
    std::vector<std::shared_ptr<RangeLevelDefinition>> availableLevels;
    std::vector<std::shared_ptr<TargetDefinition>> availableTargets;
};

// What the player has chosen for the next round. Written by the selection functions of Content
// (WeaponCatalog.h, LevelCatalog.h, PlinkingSelection.h, TimeProfiles.h, DrillCatalog.h); the menu
// chooses through them.
struct SelectionState {
    std::shared_ptr<WeaponDefinition> activeWeaponDefinition;
    std::shared_ptr<RangeLevelDefinition> activeLevelDefinition;
    std::shared_ptr<TargetDefinition> activeTargetDefinition;
    int activeWeaponIndex = 0, activeLevelIndex = 0, activeTargetIndex = 0;
    float targetDistance = 0; // metres; 0 is replaced by the level's default at start-up
    int activePlinkingTargetCount = 5;
    std::vector<std::string> selectedPlinkingTargetIds, selectedPlinkingBackRowTargetIds;
    int selectedBullseyeTimeProfileIndex = 0;
    int selectedPlinkingTimeProfileIndex = 1;
    bool debugSightAdjustActive = false; // the next round calibrates the sights
};

// The player's stored preferences. Written by Preferences.h and VolumeAndTextPreferences.h only.
struct PreferenceState {
    GameplayScreenOrientationMode gameplayScreenOrientationMode = GameplayScreenOrientationMode::Normal;
    AimSensitivityMode aimSensitivityMode = AimSensitivityMode::Medium;
    GraphicsQualityMode graphicsQualityMode = GraphicsQualityMode::High;
    bool graphicsQualityUserOverride = false;
    int masterVolumePercent = 100;
    TextSizeMode textSizeMode = TextSizeMode::Normal;
    float playerEyeLevelMeters = 1.64f;
};

// The running round and the last one's result. Written by the range session (RangeSession.h).
struct RoundState {
    bool gameStarted = false;
    int lastScore = -1;
    int lastXCount = 0;
    bool lastRoundWasTimedPlinking = false;
    bool activeRoundUsesTimer = false;
    float activeRoundTimeLimitSeconds = 0, activeRoundTimeRemainingSeconds = 0;
    std::string activeRoundTimeProfileLabel;
    float activeRoundStartedAtTime = 0;
    bool activeRoundCompletedByRules = false;
    bool roundCompleteSequenceActive = false;
};

// The long-lived objects of the scene: the menu or the round's range, display and camera rig, and the
// input components every round shares. Written by the session (RuntimeBootstrap.h, RangeSession.h,
// InitialMenuPresenter.h).
struct SceneHandles {
    vk::Ref<vk::SceneObject> activeMenu, activeHud, activeRange, activeCameraRig;
    vk::Ref<VolumeButtonInput> volumeInputBridge;
    vk::Ref<AimSolver> activeAimSolver;
};

// The range as built for the round. Written by the range's construction (RangeEnvironmentBuilder.h,
// the only writer: a course plugged into it hands back where it placed its targets).
struct RangeLayoutState {
    vk::Ref<vk::SceneObject> activeTargetTransform; // the scored target (or course root) of the range
    // Metres from the firing line to where the target stands: the selected distance, clamped to the
    // range's farthest stand, or a course's mean distance. The round is recorded and zeroed at it.
    float targetDistance = 0;
};

// Handles of the heads-up display. Written by BuildGameplayHud (GameplayHud.h).
struct HudHandles {
    vk::Ref<RoundCompleteRunner> roundCompleteRunner;
    vk::Ref<vk::SceneObject> roundCompletePanel, ceaseFireOverlay;
    vk::Ref<vk::Text> previewScoreText, roundCompleteScoreText, ceaseFireText;
    vk::Ref<vk::RectTransform> previewScoreRect, roundCompleteScoreRect, roundCompleteMenuRect;
    vk::Ref<vk::Button> roundCompleteMenuButton;
    vk::Ref<RangeGestureInput> debugGestureInput;
    std::shared_ptr<vk::Sprite> roundedSprite;
};

// The magnified target view: its overlay object, whether the player holds it open, its backdrop and the
// view with the rest of its round (cameras, pictures, buttons). Written by TargetMagnifierUi.h and
// TargetMagnifierView.h.
struct MagnifierState {
    vk::Ref<vk::SceneObject> magnifierOverlay;
    bool magnifierTargetHeld = false;
    vk::Ref<vk::SceneObject> magnifierBackdrop;
    vk::Ref<TargetMagnifierView> magnifierView;
};

// The plinking round's per-target summaries and the grid overlay that shows them. The summaries and the
// cells are written by PlinkingSummaries.h; the overlay, its size and visibility by the display's grid
// (PlinkingTargetGrid.h).
struct PlinkingRoundState {
    std::vector<std::shared_ptr<PlinkingTargetSummary>> plinkingTargetSummaries;
    std::vector<std::shared_ptr<PlinkingTargetGridCell>> plinkingTargetGridTexts;
    vk::Ref<vk::SceneObject> plinkingTargetGridOverlay;
    bool plinkingTargetGridOverlayVisible = false;
    float plinkingTargetGridOverlayWidth = 0, plinkingTargetGridOverlayHeight = 0;
};

// Values worked out once a session. Written by their users: the gun placement
// (WeaponModelPlacement.h) and the history's thumbnails (RoundHistorySnapshot.h).
struct SessionCaches {
    float m1911ReferenceBoundsMagnitude = -1;
    // History card thumbnails by snapshot file name and size (RoundHistoryThumbnailKey; small copies:
    // full pictures are never kept).
    std::map<std::string, std::shared_ptr<CachedImage>> roundHistoryThumbnailCache;
};

struct RuntimeBootstrapState {
    bool initialized = false; // written by Initialize
    CatalogState catalog;
    SelectionState selection;
    PreferenceState preferences;
    RoundState round;
    SceneHandles scene;
    RangeLayoutState range;
    HudHandles hud;
    MagnifierState magnifier;
    PlinkingRoundState plinking;
    SessionCaches caches;
};

namespace RuntimeBootstrap {

inline RuntimeBootstrapState state;

} // namespace RuntimeBootstrap
} // namespace velkaro
