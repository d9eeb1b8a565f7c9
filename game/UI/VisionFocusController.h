#pragma once
// The eye's focus: the player keeps the rear sight, the front sight or the target sharp and the rest
// blurs, as an eye cannot hold all three at once. This component owns that choice (FocusPlane), the
// gestures that change it (drag up or down while holding the gun's tip control, or a quick vertical
// swipe; a long swipe jumps to the nearest or farthest plane), the small selector of three rows, and
// the mapping of the plane to a focus distance and blur that DepthFocusBlurEffect puts on the camera.
// In the operation pose (gun rotated) a fixed near focus on the gun is used and the selector hides.
//
// The gameplay HUD builds the selector and this controller for every round and configures it; none of
// the references is owned. Its per-frame step runs in LateUpdate, after the gesture recogniser and
// the weapon view have seen this frame's touches (the tip-control hold must already include a finger
// that begins now for the drag to pick it up).
#include "Content/PreferenceModes.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace vk {
class Button;
class Camera;
class CanvasGroup;
class SceneObject;
class Text;
class UiImage;
} // namespace vk

namespace velkaro {

class DepthFocusBlurEffect;
class RangeGestureInput;
class WeaponView;

// Steps move by one along this order and stop at the ends.
enum class FocusPlane : std::int32_t { Back = 0, Front = 1, Target = 2 };

class VisionFocusController : public vk::Component {
public:
    // ---- references and tuning ----
    vk::Ref<vk::Camera> aimCamera; // none: the main camera
    vk::Ref<RangeGestureInput> gestureInput;
    vk::Ref<WeaponView> weaponView;
    vk::Ref<vk::SceneObject> farFocusTarget;
    bool useTargetDistanceForFarFocus = false;
    float environmentFocusDistanceMeters = 18;
    float dragStepPixels = 90;                  // never below 8
    float shortSwipeStepPixels = 95;            // never below 16
    float longSwipeJumpPixels = 240;
    float quickSwipeMaxDurationSeconds = 0.35f;
    float verticalSwipeDominanceRatio = 1.15f;  // never below 1
    bool realLifeFocusEnabled = true;
    FocusPlane focusPlane = FocusPlane::Front;
    vk::Color selectedBackgroundColor{0.88f, 0.74f, 0.52f, 0.9f};
    vk::Color unselectedBackgroundColor{0.14f, 0.17f, 0.21f, 0.82f};
    vk::Color selectedTextColor{0.06f, 0.06f, 0.06f, 0.98f};
    vk::Color unselectedTextColor{0.89f, 0.93f, 0.98f, 0.95f};
    float backFocusDiopterScale = 0.82f, backFocusBlurPixels = 4.2f, backFocusBaseBlurPixels = 0;
    float frontFocusDiopterScale = 0.42f, frontFocusBlurPixels = 2.8f, frontFocusBaseBlurPixels = 0;
    float farFocusDiopterScale = 0.98f, farFocusBlurPixels = 8.6f, farFocusBaseBlurPixels = 2.4f;
    float operationFocusDiopterScale = 0.15f, operationFocusBlurPixels = 0.7f, operationFocusBaseBlurPixels = 0;
    float backFocusDistanceBiasMeters = -0.16f;
    float frontFocusDistanceBiasMeters = 0.02f;
    float targetFocusDistanceBiasMeters = 0;
    float operationFocusDistanceBiasMeters = -0.04f;
    float maxFocusDistanceMeters = 90;
    float glockFrontFocusDistanceBiasMeters = 0.03f;
    float glockFrontFocusBlurMultiplier = 1.2f;
    float glockFrontFocusBaseBlurBoost = 0.3f;

    // ---- gesture state (presentation positions, pixels from the bottom left) ----
    int touchFocusFingerId = -1;
    vk::Vec2 touchLastPosition{0, 0};
    float touchAccumulatedY = 0;
    int touchSwipeFingerId = -1;
    vk::Vec2 touchSwipeStartPosition{0, 0};
    double touchSwipeStartTime = 0;
    bool mouseFocusActive = false;
    vk::Vec2 mouseLastPosition{0, 0};
    float mouseAccumulatedY = 0;
    bool mouseSwipeActive = false;
    vk::Vec2 mouseSwipeStartPosition{0, 0};
    double mouseSwipeStartTime = 0;
    bool presentationInverted = false;
    GraphicsQualityMode graphicsQuality = GraphicsQualityMode::High; // handed on to the blur

    // ---- selector ----
    vk::Ref<vk::SceneObject> indicatorRoot;
    vk::Ref<vk::CanvasGroup> indicatorGroup;
    vk::Ref<vk::Button> targetButton, frontButton, backButton;
    vk::Ref<vk::UiImage> targetBackground, frontBackground, backBackground;
    vk::Ref<vk::Text> targetLabel, frontLabel, backLabel;
    bool listenersBound = false;
    vk::Ref<DepthFocusBlurEffect> depthFocusEffect;

    // Present camera, gesture and view replace the stored ones; the far target, the selector root and
    // the buttons are always stored. Starts at Front with the feature on or off as `enabled` says.
    void Configure(vk::Camera* camera, RangeGestureInput* gestures, WeaponView* view, vk::SceneObject* farTarget,
                   vk::SceneObject* selectorRoot, vk::Button* target, vk::Button* front, vk::Button* back,
                   bool enabled);

    void SetFocusPlane(FocusPlane plane, bool force);
    void SetFocusPlane(FocusPlane plane) { SetFocusPlane(plane, false); }
    void StepFocus(int direction);
    void SetRealLifeFocusEnabled(bool enabled);
    void SetPresentationInverted(bool inverted) { presentationInverted = inverted; }
    void ResetCycleGestureState();

    // Rear and front sight distances from the eye (x, y), and the far focus distance, in metres.
    vk::Vec2 GetSightFocusDistances() const;
    float GetFarFocusDistance() const;
    // What ApplyFocus would hand the blur effect now.
    struct FocusSettings {
        float distance = 0, diopterScale = 0, blurPixels = 0, baseBlurPixels = 0;
    };
    FocusSettings GetFocusSettings() const;
    // Tries a swipe shortcut; returns whether the plane changed.
    bool TrySwipeShortcut(vk::Vec2 start, vk::Vec2 end, float durationSeconds);

    void LateUpdate() override;
    void OnDestroy() override;

private:
    vk::Camera* ResolveCamera() const;
    bool IsGunRotated() const;
    bool IsTipControlHeld() const;
    vk::Vec2 PresentationPosition(vk::Vec2 raw) const;
    void ClearTouchDrag();
    void ClearMouseDrag();
    void ClearTouchSwipe();
    void ClearMouseSwipe();
    void ConsumeAccumulated(float& accumulated);
    void HandleSwipeShortcuts();
    void HandleHoldAndDragCycling();
    void UpdateIndicatorVisibility();
    void ApplyFocus();
    DepthFocusBlurEffect* EnsureBlurEffect();
    // Selector pieces (VisionFocusSelector.cpp).
    // Stores the root and the buttons, takes the rows' backgrounds and labels, ensures the root's group.
    void TakeSelector(vk::SceneObject* root, vk::Button* target, vk::Button* front, vk::Button* back);
    void BindListeners();
    void UnbindListeners();
    void RefreshRows();
    bool IsOverUi(int pointerId) const;

    std::uint64_t targetClick_ = 0, frontClick_ = 0, backClick_ = 0;
    vk::Ref<vk::Button> boundTarget_, boundFront_, boundBack_;
};

} // namespace velkaro
