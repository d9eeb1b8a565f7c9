#include "UI/TargetMagnifierView.h"

#include "App/PlinkingSummaries.h"
#include "App/RuntimeBootstrapState.h"
#include "Input/RangeGestureInput.h"
#include "Targets/HitVisibility.h"
#include "UI/HoldButton.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace velkaro {

namespace {

using RuntimeBootstrap::state;

// The score preview sits just above the view where the screen leaves room, else just inside its top
// edge; either way clear of the round result's menu button at the bottom.
constexpr float PreviewScoreHeight = 70;
constexpr float PreviewScoreMargin = 16;

vk::Vec2 ScreenSize()
{
    if (vk::Engine* engine = vk::Engine::Current())
        return {float(engine->input().screenWidth()), float(engine->input().screenHeight())};
    return {1080, 1920};
}

void SetCameraEnabled(const vk::Ref<vk::Camera>& camera, bool enabled)
{
    if (vk::Camera* c = camera.Get())
        c->SetEnabled(enabled);
}

} // namespace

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
    SetCameraEnabled(targetCamera, target);
    SetCameraEnabled(sightCamera, !target);
    shownCamera = target ? targetCamera : sightCamera;
    state.magnifierTargetHeld = target;
    SetActive(true);
}

void TargetMagnifierView::Hide()
{
    if (vk::UiRawImage* view = image.Get())
        view->texture = targetTexture;
    SetCameraEnabled(targetCamera, false);
    SetCameraEnabled(sightCamera, false);
    shownCamera = targetCamera;
    state.magnifierTargetHeld = false;
    SetActive(false);
}

void TargetMagnifierView::ShowRoundResult()
{
    roundResultShown_ = true;
    targetHeld = false;
    if (HoldButton* button = holdButton.Get())
        button->SetHeld(false);
    state.magnifierTargetHeld = false;
    SetCameraEnabled(sightCamera, false);
    shownCamera = targetCamera;
    HitVisibility::SetMagnifierCamera(targetCamera.Get());
    if (vk::UiRawImage* view = image.Get()) {
        view->SetEnabled(true);
        view->texture = targetTexture;
    }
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
    state.magnifierTargetHeld = false;
}

void TargetMagnifierView::SizeFor(const vk::RenderTexture* texture, bool plinking)
{
    vk::RectTransform* view = rect.Get();
    if (!view)
        return;
    const vk::Vec2 screen = ScreenSize();
    const vk::Vec2 pixels =
        ComputeViewSize(texture ? texture->width() : 1, texture ? texture->height() : 1, screen, plinking);
    // The rule is in screen pixels; the display lays out in canvas units.
    const vk::Canvas* canvas = gameObject()->GetComponentInParent<vk::Canvas>();
    const float scale = canvas ? canvas->ScaleFactorFor(screen) : 1;
    const vk::Vec2 size = pixels / std::max(scale, 1e-4f);
    view->anchorMin = view->anchorMax = view->pivot = {0.5f, 0.5f};
    view->anchoredPosition = {0, 0};
    view->sizeDelta = size;
    PlacePreviewScore(size, screen.y / std::max(scale, 1e-4f));
}

void TargetMagnifierView::PlacePreviewScore(vk::Vec2 viewSize, float screenHeight)
{
    vk::RectTransform* preview = state.previewScoreRect.Get();
    if (!preview)
        return;
    preview->anchorMin = preview->anchorMax = preview->pivot = {0.5f, 0.5f};
    const float room = (screenHeight - viewSize.y) / 2;
    const float offset = PreviewScoreMargin + PreviewScoreHeight / 2;
    const bool above = room >= PreviewScoreHeight + 2 * PreviewScoreMargin;
    preview->anchoredPosition = {0, viewSize.y / 2 + (above ? offset : -offset)};
}

void TargetMagnifierView::LateUpdate()
{
    // The sight picture gives way while the gun is turned side-on.
    if (const RangeGestureInput* gestures = gestureInput.Get()) {
        const bool rotated = gestures->IsGunRotated();
        if (rotated != lastGunRotated_) {
            lastGunRotated_ = rotated;
            if (defaultSightEnabled && !roundResultShown_)
                UpdateView();
        }
    }
}

} // namespace velkaro
