#pragma once
// The magnified view of a round: the picture of the target camera (or, in a calibration round, of the
// sight camera) shown over the range, with the hold-to-view "TARGET" button that opens the target
// view while pressed. The component sits on the "MagnifierView" image that BuildMagnifierUi creates
// under the heads-up display (TargetMagnifierUi.h) and is destroyed with it; it owns the per-round
// choice of what is shown and answers whether the player holds the target open (targetPictureHeld), which the
// score preview, the plinking grid and the calibration pads read. The cameras belong to the range root.
//
// What is shown: nothing in a timed plinking round; otherwise the target picture while the button is
// held, else the sight picture in a calibration round while the gun is not turned side-on, else
// nothing. Once the round result frames the target (ShowRoundResult) the button no longer changes it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <memory>

namespace vk {
class Button;
class Camera;
class RectTransform;
class RenderTexture;
class SceneObject;
class UiRawImage;
} // namespace vk

namespace velkaro {

class HoldButton;
class RangeGestureInput;

class TargetMagnifierView : public vk::Component {
public:
    // ---- set once by the builder ----
    vk::Ref<vk::SceneObject> backdrop;
    // The display the view belongs to, handed over by the session once the display is complete: the
    // score preview keeps clear of its tutorial panel and bottom bar.
    vk::Ref<vk::SceneObject> hudRoot;
    vk::Ref<vk::Camera> targetCamera, sightCamera;
    std::shared_ptr<vk::RenderTexture> targetTexture, sightTexture;
    vk::Ref<vk::UiRawImage> image;
    vk::Ref<vk::RectTransform> rect;
    vk::Ref<HoldButton> holdButton;
    vk::Ref<vk::Button> resetViewButton;
    vk::Ref<RangeGestureInput> gestureInput;
    bool defaultSightEnabled = false; // calibration round with a sight camera and picture
    bool isPlinkingMode = false;      // timed plinking level: the view stays hidden

    // ---- per-round state ----
    bool targetHeld = false;
    vk::Ref<vk::Camera> shownCamera;

    // Size in screen pixels of the view for a picture of this size: a square of the shorter screen
    // side on a timed plinking level, else the largest rectangle of the picture's aspect that fits.
    static vk::Vec2 ComputeViewSize(int textureWidth, int textureHeight, vk::Vec2 screen, bool plinking);

    // Sizes the view for the picture (ComputeViewSize, in the canvas's units) and moves the score
    // preview to the view's top edge (above it where there is room), or below the view while the
    // tutorial's panel covers that place.
    void SizeFor(const vk::RenderTexture* texture, bool plinking);
    // The hold button's changes; ignored while the round result is shown.
    void SetTargetHeld(bool held);
    // Re-decides what is shown (see above) and refreshes the plinking grid.
    void UpdateView();
    // The round result: the held view released, the sight camera off, the target picture sized to fit
    // and the target camera the one hit numbers follow. Visibility is SetActive's.
    void ShowRoundResult();
    // Overlay and backdrop shown or hidden, the camera shown now on or off.
    void SetActive(bool active);
    void SetButtonsEnabled(bool enabled);
    // The held view let go and the round result's framing ended (the session leaving the result).
    void Release();

    bool roundResultShown() const { return roundResultShown_; }
    // The player holds the target picture open (never the sight picture or the round result).
    bool targetPictureHeld() const { return targetPictureHeld_; }
    vk::Camera* GetShownCamera() const;

    void LateUpdate() override;

private:
    void ShowPicture(bool target);
    void Hide();
    void PlacePreviewScore(vk::Vec2 viewSize, float screenHeight); // both in canvas units
    // Puts the score preview in the first of its places that no other panel of the display covers.
    void KeepPreviewScoreClear();

    bool roundResultShown_ = false;
    bool targetPictureHeld_ = false;
    // The view's size and the screen's height (canvas units) the preview was last placed for.
    vk::Vec2 previewViewSize_{0, 0};
    float previewScreenHeight_ = 0;
    bool previewPlaced_ = false;
    // What may stand where the preview goes: the tutorial's panel, the display's bottom bar.
    vk::Ref<vk::SceneObject> tutorialPanel_, bottomBar_;
    bool lastGunRotated_ = false;
};

} // namespace velkaro
