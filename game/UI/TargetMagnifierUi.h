#pragma once
// The magnifier's part of the heads-up display and the session's handles on it. BuildGameplayHud calls
// BuildMagnifierUi under its overlay root at every round start; the session flow shows the round result
// over the magnified target (ForceRoundCompleteTargetView, SetMagnifierActive) and lets go of it when
// the round ends (HideMagnifier). The pieces are recorded in RuntimeBootstrap::hudState.magnifier (magnifierOverlay,
// magnifierBackdrop, magnifierView) and die with the display; every call tolerates their absence.
#include <memory>

namespace vk {
class Camera;
class RectTransform;
class RenderTexture;
class SceneObject;
} // namespace vk

namespace velkaro {
class RangeGestureInput;
}

namespace velkaro::RuntimeBootstrap {

// Under `parent`: the plinking grid overlay (PlinkingTargetGrid.h; with a parent it is built in every
// case), the transparent backdrop "MagnifierBackdrop" (first child), the view "MagnifierView" (second)
// showing the pictures, the hold-to-view button "TargetButton" (not on a timed plinking level) and
// "ResetViewButton" that recenters the aim (not in a calibration round, where the view shows the sight
// picture when one is given). Only the grid without a target
// camera or target picture; nothing without a parent.
void BuildMagnifierUi(vk::SceneObject* parent, vk::Camera* targetCamera, std::shared_ptr<vk::RenderTexture> targetTexture,
                      vk::Camera* sightCamera, std::shared_ptr<vk::RenderTexture> sightTexture,
                      RangeGestureInput* gestureInput, bool timedPlinking,
                      bool calibration);

// Shows or hides the overlay and its backdrop together with the camera shown now.
void SetMagnifierActive(bool active);
// The round result frames the target: held view released, sight camera off, the target picture sized
// to fit the screen and the target camera the one hit numbers follow.
void ForceRoundCompleteTargetView();
// The hold-to-view and reset buttons (off while the round result is up).
void SetMagnifierButtonsEnabled(bool enabled);
// The round is left: buttons back on, the held view released, the magnifier hidden.
void HideMagnifier();

// The target camera of the current display (its picture is the round's snapshot), or none.
// Whether the player holds the magnified target open; the view decides (TargetMagnifierView).
bool IsMagnifierTargetHeld();
vk::Camera* GetMagnifierTargetCamera();
// The view's rectangle (the round result's panel takes its place), or none.
vk::RectTransform* GetMagnifierRect();

} // namespace velkaro::RuntimeBootstrap
