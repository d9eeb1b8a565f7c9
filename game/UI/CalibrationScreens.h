#pragma once
// The interface of the sight calibration round, built by the gameplay HUD only in such a round:
//   "DebugSightPads"        the "FRONT" and "REAR" pads, each with a "^" and a "v" auto-repeat arrow
//                           that nudges that sight by one screen pixel per firing;
//   "DebugSightReadout"     how far each sight has been moved since the round began (or the last
//                           CALIBRATE), in pad clicks, refreshed every readoutRefreshSeconds;
//   "CalibrationModeStatus" what the round switches off;
//   "CalibrationButton"     "CALIBRATE": stores the sights for this weapon while the pistol is ready to
//                           fire, with "CalibrationBlockedHint" shown while it is not;
//   "CalibrationStatus"     the toast that answers a press.
// CalibrationScreens (on the root "CalibrationScreens") checks readiness and refreshes the readout in
// Update and shows or hides the pads and the button in LateUpdate, after the frame's gestures and the
// magnifier's hold are known. It belongs to the HUD and goes with it; its references are not owned.
#include "UI/LabelInputs.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace vk {
class Button;
class Text;
class UiImage;
} // namespace vk

namespace velkaro {

class CalibrationToast;
class RangeGestureInput;
class WeaponState;
class WeaponView;

class CalibrationScreens : public vk::Component {
public:
    static constexpr vk::Color ReadyColour{0.05f, 0.07f, 0.12f, 0.94f};
    static constexpr vk::Color BlockedColour{0.22f, 0.24f, 0.28f, 0.75f};

    vk::Ref<WeaponView> weaponView;
    vk::Ref<WeaponState> weaponState;
    vk::Ref<RangeGestureInput> gestureInput;
    vk::Ref<vk::SceneObject> target; // the commit aims the correction at its position
    vk::Ref<vk::SceneObject> pads, buttonObject, blockedHint;
    vk::Ref<vk::Button> calibrationButton;
    vk::Ref<vk::UiImage> buttonImage;
    vk::Ref<vk::Text> readoutText;
    vk::Ref<CalibrationToast> toast;
    float readoutRefreshSeconds = 0.1f; // unscaled; never below 0.02
    double nextReadoutRefreshTime = 0;
    int readyState = -1; // -1 not yet shown, 0 blocked, 1 ready

    // A weapon state exists, the round is not complete, the slide is forward and a round is chambered.
    bool IsReadyToCalibrate() const;
    // Shows the button ready or blocked (with the hint) when the readiness changed, or always when forced.
    void RefreshReadyState(bool force);
    void RefreshReadout();
    // The readout for the pads' nudges (one click is one pixel, up positive): "Rear sight: 2 up  |
    // Front sight: not moved".
    static std::string FormatReadout(vk::Vec2 rearPixels, vk::Vec2 frontPixels);
    void HandleCalibrateClick();
    // Hidden while the magnified target is held open or the gun is turned side-on.
    void UpdateVisibility();

    void Update() override;
    void LateUpdate() override;

private:
    LabelInputs<float, float> readoutInputs_;
};

namespace RuntimeBootstrap {

// Builds the calibration interface under the HUD's content root (bottom bar `barHeight` high).
CalibrationScreens* BuildCalibrationScreens(vk::SceneObject* content, float barHeight, WeaponView* weaponView,
                                            WeaponState* weaponState, RangeGestureInput* gestureInput,
                                            vk::SceneObject* target);

} // namespace RuntimeBootstrap
} // namespace velkaro
