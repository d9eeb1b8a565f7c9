/*
 * Chooses which magnifier picture is on screen, sizes it and keeps the score preview clear of
 * other panels. Holds arrive through SetTargetHeld and turns of the gun are polled in LateUpdate;
 * both lead to UpdateView, which shows the target, the sight or nothing. ShowPicture and Hide set
 * shownCamera before calling SetActive, which switches that camera together with the picture and
 * backdrop. Between ShowRoundResult and Release, holds and turns leave the view alone. Each sizing
 * also places the preview again.
 */
#include "UI/TargetMagnifierView.h"

#include "Input/RangeGestureInput.h"
#include "Targets/HitVisibility.h"
#include "UI/HoldButton.h"
#include "UI/HudState.h"
#include "UI/PlinkingTargetGrid.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace velkaro {

namespace {

using RuntimeBootstrap::hudState;

// The score preview sits just above the view where the screen leaves room, else just inside its top
// edge; either way clear of the round result's menu button at the bottom. While the tutorial's panel
// covers the place above the view, the preview goes just below it instead (above the bottom bar).
constexpr float PreviewScoreHeight = 70;
constexpr float PreviewScoreMargin = 16;

// Taking the minimum and maximum of two opposite corners keeps width and height from going
// negative when the rectangle is mirrored.
vk::Rect WorldRect(const vk::RectTransform& rect)
{
    const auto corners = rect.GetWorldCorners();
    const float x0 = std::min(corners[0].x, corners[2].x), y0 = std::min(corners[0].y, corners[2].y);
    return {x0, y0, std::max(corners[0].x, corners[2].x) - x0, std::max(corners[0].y, corners[2].y) - y0};
}

// A missing or inactive panel covers nothing. The comparisons are strict, so rectangles that
// merely share an edge do not count as overlapping.
bool Covers(const vk::Ref<vk::SceneObject>& panel, const vk::Rect& r)
{
    const vk::SceneObject* object = panel.Get();
    const auto* rect = object && object->activeInHierarchy() ? object->GetComponent<vk::RectTransform>() : nullptr;
    if (!rect)
        return false;
    const vk::Rect p = WorldRect(*rect);
    return r.x < p.x + p.width && p.x < r.x + r.width && r.y < p.y + p.height && p.y < r.y + r.height;
}

vk::Vec2 ScreenSize()
{
    if (vk::Engine* engine = vk::Engine::Current())
        return {float(engine->input().screenWidth()), float(engine->input().screenHeight())};
    // With no engine running, a portrait screen is assumed so that the sizing still has non-zero
    // numbers.
    return {1080, 1920};
}

void SetCameraEnabled(const vk::Ref<vk::Camera>& camera, bool enabled)
{
    if (vk::Camera* c = camera.Get())
        c->SetEnabled(enabled);
}

} // namespace

// Fits the picture inside the screen at its own aspect. On a 1080 by 1920 screen a 512 by 1024
// texture has aspect 0.5 and becomes 960 by 1920, while a square one is limited by the width and
// becomes 1080 by 1080. Plinking ignores the texture and takes a square of the shorter side.
vk::Vec2 TargetMagnifierView::ComputeViewSize(int textureWidth, int textureHeight, vk::Vec2 screen, bool plinking)
{
    if (plinking) {
        const float side = std::min(screen.x, screen.y);
        return {side, side};
    }
    const float height = textureHeight < 2 ? 1.0f : float(textureHeight);
    const float aspect = float(textureWidth) / std::max(1.0f, height);
    if (screen.x > aspect * screen.y)
        return {aspect * screen.y, screen.y};
    return {screen.x, screen.x / std::max(aspect, 0.01f)};
}

vk::Camera* TargetMagnifierView::GetShownCamera() const { return shownCamera.Get(); }

void TargetMagnifierView::SetTargetHeld(bool held)
{
    if (roundResultShown_)
        return;
    targetHeld = held;
    UpdateView();
}

void TargetMagnifierView::UpdateView()
{
    if (isPlinkingMode) {
        Hide();
    } else {
        const RangeGestureInput* gestures = gestureInput.Get();
        // A held target wins over the sight picture, so the target can be viewed in calibration
        // too. Without gesture input the gun counts as not turned.
        const bool sightWanted = defaultSightEnabled && !(gestures && gestures->IsGunRotated());
        if (targetHeld)
            ShowPicture(true);
        else if (sightWanted)
            ShowPicture(false);
        else
            Hide();
    }
    RuntimeBootstrap::RefreshPlinkingTargetGridTexts();
}

void TargetMagnifierView::ShowPicture(bool target)
{
    vk::UiRawImage* view = image.Get();
    if (view) {
        view->SetEnabled(true);
        view->texture = target ? targetTexture : sightTexture;
    }
    SizeFor(target ? targetTexture.get() : sightTexture.get(), isPlinkingMode);
    // Both cameras are set here because SetActive reaches only shownCamera and would leave the
    // previously shown one drawing.
    SetCameraEnabled(targetCamera, target);
    SetCameraEnabled(sightCamera, !target);
    shownCamera = target ? targetCamera : sightCamera;
    targetPictureHeld_ = target;
    SetActive(true);
}

void TargetMagnifierView::Hide()
{
    if (vk::UiRawImage* view = image.Get())
        view->texture = targetTexture;
    SetCameraEnabled(targetCamera, false);
    SetCameraEnabled(sightCamera, false);
    // Back to the target, matching the texture above, so a later SetActive(true) on its own shows
    // the target with its own camera.
    shownCamera = targetCamera;
    targetPictureHeld_ = false;
    SetActive(false);
}

void TargetMagnifierView::ShowRoundResult()
{
    // Set first: if letting go of the button below reports a change, SetTargetHeld already ignores
    // it.
    roundResultShown_ = true;
    targetHeld = false;
    if (HoldButton* button = holdButton.Get())
        button->SetHeld(false);
    targetPictureHeld_ = false;
    SetCameraEnabled(sightCamera, false);
    shownCamera = targetCamera;
    HitVisibility::SetMagnifierCamera(targetCamera.Get());
    if (vk::UiRawImage* view = image.Get()) {
        view->SetEnabled(true);
        view->texture = targetTexture;
    }
    // False even on a plinking level, so the result shows the target at its own aspect and not as
    // a square.
    SizeFor(targetTexture.get(), false);
}

void TargetMagnifierView::SetActive(bool active)
{
    if (vk::UiRawImage* view = image.Get())
        view->gameObject()->SetActive(active);
    if (vk::SceneObject* back = backdrop.Get())
        back->SetActive(active);
    SetCameraEnabled(shownCamera, active);
}

void TargetMagnifierView::SetButtonsEnabled(bool enabled)
{
    if (HoldButton* button = holdButton.Get())
        button->SetEnabled(enabled);
    if (vk::Button* reset = resetViewButton.Get())
        reset->interactable = enabled;
}

void TargetMagnifierView::Release()
{
    roundResultShown_ = false;
    targetHeld = false;
    if (HoldButton* button = holdButton.Get())
        button->SetHeld(false);
    targetPictureHeld_ = false;
}

void TargetMagnifierView::SizeFor(const vk::RenderTexture* texture, bool plinking)
{
    vk::RectTransform* view = rect.Get();
    if (!view)
        return;
    const vk::Vec2 screen = ScreenSize();
    // A missing texture counts as 1 by 1, which gives a square of the shorter screen side.
    const vk::Vec2 pixels =
        ComputeViewSize(texture ? texture->width() : 1, texture ? texture->height() : 1, screen, plinking);
    // The rule is in screen pixels; the display lays out in canvas units.
    const vk::Canvas* canvas = gameObject()->GetComponentInParent<vk::Canvas>();
    const float scale = canvas ? canvas->ScaleFactorFor(screen) : 1;
    // At a scale of 1.5, 960 by 1920 pixels become 640 by 1280 units. The lower limit prevents a
    // division by zero.
    const vk::Vec2 size = pixels / std::max(scale, 1e-4f);
    view->anchorMin = view->anchorMax = view->pivot = {0.5f, 0.5f};
    view->anchoredPosition = {0, 0};
    view->sizeDelta = size;
    PlacePreviewScore(size, screen.y / std::max(scale, 1e-4f));
}

void TargetMagnifierView::PlacePreviewScore(vk::Vec2 viewSize, float screenHeight)
{
    // Kept so that LateUpdate can repeat the placement without sizing the view again.
    previewViewSize_ = viewSize;
    previewScreenHeight_ = screenHeight;
    previewPlaced_ = true;
    if (vk::SceneObject* hud = hudRoot.Get()) {
        // Each panel is looked up at every sizing until it is found, then its handle is reused.
        if (!tutorialPanel_)
            if (vk::Transform* panel = hud->transform().Find("HudOverlayRoot/GameplayTutorialOverlay"))
                tutorialPanel_ = &panel->gameObject();
        if (!bottomBar_)
            if (vk::Transform* bar = hud->transform().Find("HudSafeArea/HudContentRoot/BottomBar"))
                bottomBar_ = &bar->gameObject();
    }
    KeepPreviewScoreClear();
}

void TargetMagnifierView::KeepPreviewScoreClear()
{
    vk::RectTransform* preview = hudState.hud.previewScoreRect.Get();
    if (!preview || !previewPlaced_)
        return;
    if (preview->anchorMin != vk::Vec2(0.5f) || preview->anchorMax != vk::Vec2(0.5f) || preview->pivot != vk::Vec2(0.5f))
        preview->anchorMin = preview->anchorMax = preview->pivot = {0.5f, 0.5f};
    const float half = previewViewSize_.y / 2;
    const float offset = PreviewScoreMargin + PreviewScoreHeight / 2;
    // With a screen 1920 units high and a view of 1280, the 320 free above exceed the 102 needed,
    // so the places tried are 691, -691 and 589. With a view of 1920 nothing is free and all three
    // are 909.
    const bool outside = (previewScreenHeight_ - previewViewSize_.y) / 2 >= PreviewScoreHeight + 2 * PreviewScoreMargin;
    const float inside = half - offset;
    const float places[] = {outside ? half + offset : inside, outside ? -half - offset : inside, inside};
    // Where the preview would be at each place, moved from where it is now (no layout pass per try).
    const vk::Rect now = WorldRect(*preview);
    // World units per layout unit: a preview 70 high that measures 105 in the world gives 1.5, so
    // a move of 100 shifts the tested rectangle by 150.
    const float unit = preview->rect().height > 0 ? now.height / preview->rect().height : 1;
    // Stays the choice when every place is covered.
    float chosen = places[0];
    for (const float y : places) {
        vk::Rect r = now;
        r.y += (y - preview->anchoredPosition.y) * unit;
        if (!Covers(tutorialPanel_, r) && !Covers(bottomBar_, r)) {
            chosen = y;
            break;
        }
    }
    // This runs each frame while the preview is visible, so the position is written only when it
    // differs.
    if (preview->anchoredPosition != vk::Vec2(0, chosen))
        preview->anchoredPosition = {0, chosen};
}

void TargetMagnifierView::LateUpdate()
{
    // The tutorial's panel comes and goes with its steps.
    if (const vk::RectTransform* preview = hudState.hud.previewScoreRect.Get(); preview && preview->gameObject()->activeInHierarchy())
        KeepPreviewScoreClear();
    // The sight picture gives way while the gun is turned side-on.
    if (const RangeGestureInput* gestures = gestureInput.Get()) {
        const bool rotated = gestures->IsGunRotated();
        // Reacting only to a change means a view hidden from outside is not shown again while the
        // gun stays as it is.
        if (rotated != lastGunRotated_) {
            lastGunRotated_ = rotated;
            if (defaultSightEnabled && !roundResultShown_)
                UpdateView();
        }
    }
}

} // namespace velkaro
