/*
 * Builds a round's display as a tree of UI objects and wires it to the round's systems.
 * BuildGameplayHud makes one canvas with two main layers: a full-screen overlay root, and a
 * safe-area root whose content holds the bottom bar, the release hotspots and the calibration
 * controls. Widgets are handed to UIOverlay and the indicators through Configure, while handles
 * needed after the build go into the shared hudState.hud. The round-complete and cease-fire
 * builders run last and leave their panels inactive; each first removes a panel of its own name
 * under the same parent.
 */
#include "UI/GameplayHud.h"

#include "Content/VolumeAndTextPreferences.h"
#include "UI/HudWidgets.h"

#include "Content/ContentState.h"
#include "Input/RangeGestureInput.h"
#include "Range/RangeState.h"
#include "Targets/TargetSystem.h"
#include "UI/CalibrationScreens.h"
#include "UI/GameplayTutorialOverlay.h"
#include "UI/GameplayTutorialPanel.h"
#include "UI/HotspotIndicator.h"
#include "UI/HudState.h"
#include "UI/StartupComponents.h"
#include "UI/TargetMagnifierUi.h"
#include "UI/UIOverlay.h"
#include "UI/VisionFocusSelector.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

namespace {

constexpr vk::Color HudTextColour{0.95f, 0.95f, 0.95f, 0.95f};
constexpr vk::Color PanelTextColour{0.95f, 0.95f, 0.95f, 1};
constexpr vk::Color ButtonColour{0.05f, 0.07f, 0.12f, 0.94f};

vk::UiImage* AddRoundedImage(vk::SceneObject* object, vk::Color colour)
{
    vk::UiImage* image = vk::ui::AddImage(object, colour);
    // Sliced drawing keeps the sprite's corners unstretched, so one sprite serves buttons of
    // different proportions, such as 360 by 90 and 224 by 96.
    image->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);
    return image;
}

void DestroyChild(vk::SceneObject* parent, const char* name)
{
    // The removal is immediate so that the old child is gone before its replacement of the same
    // name is created; a missing child is simply skipped.
    if (vk::Transform* old = parent->transform().Find(name))
        parent->scene().DestroyImmediate(&old->gameObject());
}

} // namespace

void BuildRoundCompletePanel(vk::SceneObject* parent)
{
    if (!parent)
        return;
    DestroyChild(parent, "RoundCompletePanel");
    vk::Scene& scene = parent->scene();
    vk::RectTransform* panel =
        vk::ui::CreateElement(scene, "RoundCompletePanel", parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {720, 260}, {0, 0});
    // Alpha 0 makes the panel's own background invisible, so only the score and the button are
    // seen when it is activated.
    AddRoundedImage(panel->gameObject(), vk::Color{1, 1, 1, 0});

    vk::Text* score = CreateBottomText(panel->gameObject(), "RoundScore", 36, vk::TextAnchor::MiddleCenter, {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {680, 70}, {0, 0}, PanelTextColour);
    score->text = "Score: 0";

    vk::RectTransform* button =
        vk::ui::CreateElement(scene, "BackToMenuButton", panel->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 90}, {0, 24});
    AddRoundedImage(button->gameObject(), ButtonColour);
    // No click handler is attached here; the button is stored in hudState.hud below, where other
    // code can reach it.
    auto* menuButton = button->gameObject()->AddComponent<vk::Button>();
    vk::Text* label = CreateBottomText(button->gameObject(), "Label", 28, vk::TextAnchor::MiddleCenter, {0, 0}, {1, 1},
                                       {0, 0}, {0, 0}, vk::Color::White());
    // The label's anchors span the whole button, and these offsets inset it by 18 units at each
    // side and 10 at top and bottom: a 360 by 90 button leaves 324 by 70 for the text.
    label->rectTransform()->SetOffsetMin({18, 10});
    label->rectTransform()->SetOffsetMax({-18, -10});
    label->text = "Back To Menu";

    panel->gameObject()->SetActive(false);
    // All five handles are replaced together, because those from an earlier build refer to objects
    // that DestroyChild may just have removed.
    hudState.hud.roundCompletePanel = panel->gameObject();
    hudState.hud.roundCompleteScoreText = score;
    hudState.hud.roundCompleteScoreRect = score->rectTransform();
    hudState.hud.roundCompleteMenuButton = menuButton;
    hudState.hud.roundCompleteMenuRect = button;
}

void BuildCeaseFireOverlay(vk::SceneObject* parent)
{
    if (!parent)
        return;
    DestroyChild(parent, "CeaseFireOverlay");
    vk::RectTransform* overlay = CreateFullscreenRectTransform(parent, "CeaseFireOverlay");
    vk::RectTransform* rt = vk::ui::CreateElement(parent->scene(), "CeaseFireText", overlay->gameObject());
    // The text fills the overlay, then the offsets pull its left and right edges in by 80 units
    // each: 1080 units of width leave 920 for the line.
    rt->Stretch();
    rt->SetOffsetMin({80, 0});
    rt->SetOffsetMax({-80, 0});
    vk::Text* text = vk::ui::AddText(rt->gameObject(), "Cease Firing - Target Complete!", ScaleUiFontSize(56),
                                     vk::TextAnchor::MiddleCenter, {0.95f, 0.1f, 0.1f, 1});
    text->font = GetMenuUiFont();
    text->fontStyle = vk::FontStyle::Bold;
    auto* outline = rt->gameObject()->AddComponent<vk::Outline>();
    outline->effectColor = {0, 0, 0, 0.85f};
    outline->effectDistance = {3, -3};
    overlay->gameObject()->SetActive(false);
    hudState.hud.ceaseFireOverlay = overlay->gameObject();
    hudState.hud.ceaseFireText = text;
}

// Without a parent nothing is built and null is returned. The callback and both render textures
// are taken by value and moved onwards, so they must not be read after the point where they are
// handed over.
vk::SceneObject* BuildGameplayHud(vk::SceneObject* parent, ScoreSystem* scoreSystem, WeaponState* weaponState,
                                  TargetSystem* targetSystem, WeaponController* weapon, RangeGestureInput* gestureInput,
                                  WeaponView* weaponView, std::function<void()> onBack, vk::Camera* targetCamera,
                                  std::shared_ptr<vk::RenderTexture> targetRenderTexture, vk::Camera* sightCamera,
                                  std::shared_ptr<vk::RenderTexture> sightRenderTexture, bool enableRealLifeVisionFocus,
                                  vk::SceneObject* focusDistanceTarget, const HudRoundSettings& settings)
{
    if (!parent)
        return nullptr;
    vk::Scene& scene = parent->scene();
    EnsureEventSystem(parent);

    // Sizes and offsets below are in units of this 1080 by 1920 canvas, not in screen pixels.
    vk::Canvas* canvas = vk::ui::CreateCanvas(scene, "HUD", parent, {1080, 1920}, 0.5f);
    ApplyTextSizePreference(*canvas);
    vk::SceneObject* hud = canvas->gameObject();
    hudState.hud.roundCompleteRunner = hud->AddComponent<RoundCompleteRunner>();

    const bool inverted = settings.presentationInverted;
    vk::RectTransform* overlayRoot = CreateFullscreenRectTransform(hud, "HudOverlayRoot");
    vk::RectTransform* safeRoot = CreateSafeAreaRoot(hud, "HudSafeArea", inverted);
    vk::RectTransform* content = CreateFullscreenRectTransform(safeRoot->gameObject(), "HudContentRoot");
    if (inverted) {
        // The two roots are siblings, so each needs its own half turn; content follows safeRoot as
        // its child. The canvas object itself is not turned, so anything placed directly under hud
        // has to handle the inversion itself.
        overlayRoot->transform().SetLocalEulerAngles({0, 0, 180});
        safeRoot->transform().SetLocalEulerAngles({0, 0, 180});
    }

    int screenW = 0, screenH = 0;
    // The two ints exist only to receive SafeAreaNow's outputs; the layout uses just the height,
    // from which the bar's height follows.
    const float safeHeight = SafeAreaNow(screenW, screenH).height;
    const float barHeight = GetBottomBarHeight(safeHeight);
    vk::RectTransform* bar =
        vk::ui::CreateElement(scene, "BottomBar", content->gameObject(), {0, 0}, {1, 0}, {0, barHeight}, {0, 0});
    // The bar is anchored along the bottom edge at full width. A pivot at its lower edge makes it
    // grow upwards from there; a centred pivot would push half of it below the edge.
    bar->pivot = {0.5f, 0};
    vk::ui::AddImage(bar->gameObject(), vk::Color{0, 0, 0, 0.35f});
    vk::SceneObject* barObject = bar->gameObject();

    vk::Text* ammo = CreateBottomText(barObject, "AmmoText", 40, vk::TextAnchor::MiddleRight, {1, 0.5f}, {1, 0.5f},
                                      {680, 72}, {-28, 0}, HudTextColour);
    // The timer hangs on content rather than on the bar, so its offset has to include the bar's
    // height: a bar of 200 units puts it at 212. It starts hidden.
    vk::Text* timer = CreateBottomText(content->gameObject(), "TimerText", 42, vk::TextAnchor::MiddleRight, {1, 0}, {1, 0},
                                       {680, 72}, {-28, barHeight + 12}, HudTextColour);
    timer->gameObject()->SetActive(false);
    vk::Text* score = CreateBottomText(barObject, "ScoreText", 40, vk::TextAnchor::MiddleCenter, {0.5f, 0.5f},
                                       {0.5f, 0.5f}, {640, 72}, {0, 0}, HudTextColour);
    // This goes under the overlay root, so its position is relative to the full screen and not to
    // the safe area.
    vk::Text* preview = CreateBottomText(overlayRoot->gameObject(), "PreviewScoreText", 36, vk::TextAnchor::MiddleCenter,
                                         {0.5f, 0.5f}, {0.5f, 0.5f}, {680, 70}, {0, 0}, PanelTextColour);
    preview->gameObject()->SetActive(false);
    hudState.hud.previewScoreText = preview;
    hudState.hud.previewScoreRect = preview->rectTransform();
    // The warning has the same anchor and position as the score, so the two would overlap if both
    // were visible; it therefore starts hidden.
    vk::Text* warning = CreateBottomText(barObject, "WarningText", 40, vk::TextAnchor::MiddleCenter, {0.5f, 0.5f},
                                         {0.5f, 0.5f}, {640, 64}, {0, 0}, {1, 0.25f, 0.2f, 0.95f});
    warning->gameObject()->SetActive(false);

    vk::RectTransform* back =
        vk::ui::CreateElement(scene, "BackButton", barObject, {0, 0.5f}, {0, 0.5f}, {224, 96}, {24, 0});
    AddRoundedImage(back->gameObject(), ButtonColour);
    auto* backButton = back->gameObject()->AddComponent<vk::Button>();
    vk::Text* backLabel = CreateBottomText(back->gameObject(), "Label", 38, vk::TextAnchor::MiddleCenter, {0, 0}, {1, 1},
                                           {0, 0}, {0, 0}, HudTextColour);
    backLabel->text = "Back";
    // Calling an empty std::function throws, so one is not registered; the button is then still
    // shown but has no handler from here.
    if (onBack)
        backButton->onClick.Add(std::move(onBack));

    auto* overlay = hud->AddComponent<UIOverlay>();
    // Arguments are matched by position, and the nulls fill the slots of widgets this display does
    // not build. Keep the order when adding one.
    overlay->Configure(scoreSystem, weaponState, targetSystem, weapon, score, preview, ammo, timer, nullptr, nullptr,
                       warning, nullptr, nullptr, nullptr);

    // The release hotspots follow the gun's anchors as the gesture recogniser knows them.
    vk::RectTransform* magazineSpot = vk::ui::CreateElement(scene, "MagazineReleaseHotspot", content->gameObject());
    auto* magazineIndicator = magazineSpot->gameObject()->AddComponent<MagazineReleaseHotspotIndicator>();
    magazineIndicator->Configure(gestureInput, nullptr, nullptr);
    magazineIndicator->sizeScale = 1;
    vk::RectTransform* slideSpot = vk::ui::CreateElement(scene, "SlideReleaseHotspot", content->gameObject());
    auto* slideIndicator = slideSpot->gameObject()->AddComponent<SlideReleaseHotspotIndicator>();
    slideIndicator->Configure(gestureInput, nullptr, nullptr);
    slideIndicator->sizeScale = 1;
    BuildVisionFocusSelector(hud, content->gameObject(), gestureInput, weaponView, focusDistanceTarget,
                             enableRealLifeVisionFocus, inverted, settings.graphicsQuality);
    // The recogniser ignores touches over the display's controls.
    if (gestureInput)
        gestureInput->pointerOverUi = [&scene](const vk::Touch& touch) {
            // The event system is looked up at each touch instead of being captured, and without
            // one no touch counts as being over a control. The scene is captured by reference, so
            // it must outlive the recogniser's use of this callback.
            const vk::EventSystem* events = vk::EventSystem::Current(scene);
            return events && events->IsScreenPointOverGameObject(touch.position);
        };
    if (settings.calibration) {
        // Only a calibration round writes this handle; other rounds leave it as it was.
        hudState.hud.debugGestureInput = gestureInput;
        BuildCalibrationScreens(content->gameObject(), barHeight, weaponView, weaponState, gestureInput,
                                settings.scoredTarget);
    }

    BuildMagnifierUi(overlayRoot->gameObject(), targetCamera, std::move(targetRenderTexture), sightCamera,
                     std::move(sightRenderTexture), gestureInput, settings.timedPlinking, settings.calibration);
    // The builder can return null, in which case there is nothing to link. The hotspots must
    // already exist at this point, and SetHotspotIndicators takes the slide's first although the
    // magazine's was created first.
    if (GameplayTutorialOverlay* tutorial =
            BuildGameplayTutorialOverlay(hud, overlayRoot->gameObject(), weapon, weaponState, gestureInput, weaponView,
                                         settings.calibration))
        tutorial->SetHotspotIndicators(slideIndicator, magazineIndicator);
    // Both panels go under the overlay root, so they turn with it in the inverted orientation.
    BuildRoundCompletePanel(overlayRoot->gameObject());
    BuildCeaseFireOverlay(overlayRoot->gameObject());
    return hud;
}

} // namespace velkaro::RuntimeBootstrap
