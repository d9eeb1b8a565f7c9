/*
 * Builds the weapon panel in one pass: an interface tree, a separate 3D rig, and one shared
 * Showcase that ties the two together. The step buttons, the swipe surface and the controller's
 * per-frame check all hold that Showcase and lead to FollowActiveWeapon. It compares the active
 * definition with the one shown and, when they differ, swaps the model, rewrites the texts, asks
 * for a redraw and tells the caller. The rig has to exist before the first BuildModel, which hangs
 * the model on the mount and frames it.
 */
#include "Menu/MenuWeaponShowcase.h"

#include "Content/ContentState.h"
#include "Content/Preferences.h"
#include "Content/WeaponCatalog.h"
#include "Menu/MenuWeaponShowcaseController.h"
#include "Menu/MenuWeaponSwipeSelector.h"
#include "Menu/MenuWidgets.h"
#include "Models/WeaponModelPlacement.h"
#include "UI/HudWidgets.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace velkaro::RuntimeBootstrap {

namespace {

// In degrees. The camera and the distance worked out in FrameModel both read it, so a change here
// keeps the two in step.
constexpr float ShowcaseFieldOfView = 31;
// Far below the range room, so no other camera ever looks at the studio.
constexpr vk::Vec3 RigPosition{0, -200, 0};

// The state the callbacks share through a shared_ptr; it lives as long as the last callback that
// holds it. The Refs are tested before they are used, because the scene objects behind them can go
// first. The controller stays empty until the end of BuildMenuWeaponShowcase.
struct Showcase {
    vk::Ref<vk::SceneObject> pivot, mount, cameraObject, keyLight;
    vk::Ref<vk::Camera> camera;
    vk::Ref<vk::Text> title, body, unavailable;
    vk::Ref<MenuWeaponShowcaseController> controller;
    std::function<void()> onChanged;
    std::shared_ptr<WeaponDefinition> shown; // the weapon the mount, title and statistics show
};

// Frames the model: centred on the pivot, and the camera far enough back that the model's bounding
// sphere stays inside the view whichever way it has turned.
void FrameModel(Showcase& showcase, vk::SceneObject* model)
{
    vk::SceneObject* pivotObject = showcase.pivot.Get();
    vk::SceneObject* cameraObject = showcase.cameraObject.Get();
    vk::Bounds bounds;
    // Without measurable bounds the model stays where it is, and the camera and key light keep
    // their last placement.
    if (!pivotObject || !cameraObject || !GetRenderBounds(model, bounds))
        return;
    vk::Transform* pivot = &pivotObject->transform();
    vk::Transform* cameraTransform = &cameraObject->transform();
    const vk::Vec3 centre = pivot->position();
    // The shift uses the centre of the bounds, not the model's origin: a centre 0.2 to one side of
    // the pivot moves the model 0.2 back. Without it the model would swing around the pivot
    // instead of turning on the spot.
    model->transform().SetPosition(model->transform().position() - (bounds.center - centre));
    // The floor of 0.02 keeps the camera distance above zero for a model with almost no size.
    const float radius = std::max(glm::length(bounds.extents), 0.02f);
    // A sphere exactly fills a view of 31 degrees from radius / sin(15.5 degrees); the factor 0.9
    // moves the camera a tenth closer. A radius of 0.3 gives 0.3 / 0.267 * 0.9, about 1.01.
    const float distance = radius / std::sin(glm::radians(ShowcaseFieldOfView * 0.5f)) * 0.9f;
    cameraTransform->SetPosition(centre + vk::Vec3(0, radius * 0.28f, -distance));
    cameraTransform->LookAt(centre);
    if (vk::Camera* camera = showcase.camera.Get()) {
        // The clip planes follow the model's size: with radius 0.3 and distance 1.01 they lie at
        // about 0.41 and 1.91, in front of and behind the model.
        camera->nearClipPlane = std::max(distance - radius * 2, 0.01f);
        camera->farClipPlane = distance + radius * 3;
    }
    if (vk::SceneObject* keyObject = showcase.keyLight.Get()) {
        vk::Transform* key = &keyObject->transform();
        // The offsets scale with the camera distance, so small and large weapons are lit from the
        // same angle. The light ends up about 1.22 distances from the centre, well within its
        // range of 4 distances.
        key->SetPosition(centre + vk::Vec3(-distance * 0.6f, distance * 0.7f, -distance * 0.8f));
        key->LookAt(centre);
        if (auto* light = keyObject->GetComponent<vk::Light>())
            light->range = distance * 4;
    }
}

// Replaces the model under the mount with the active weapon's. The order is fixed: reset the
// placement, apply the overrides, normalize the scale, and only then measure and frame, because
// framing depends on the final size. Texts and the redraw request are left to the caller.
void BuildModel(Showcase& showcase)
{
    vk::SceneObject* mountObject = showcase.mount.Get();
    if (!mountObject)
        return;
    vk::Transform* mount = &mountObject->transform();
    vk::Scene& scene = mountObject->scene();
    // A copy, because destroying a child changes the mount's own list during the loop. The old
    // model goes at once, so it is never measured or drawn together with the new one.
    const std::vector<vk::Transform*> old = mount->children();
    for (vk::Transform* child : old)
        scene.DestroyImmediate(&child->gameObject());

    const auto definition = GetActiveWeaponDefinition();
    // Noted before the prefab is loaded, so a weapon whose model is missing still counts as shown.
    // Otherwise FollowActiveWeapon would try again, and log the warning again, on every check.
    showcase.shown = definition;
    const std::string path = GetWeaponPrefabPath(definition.get());
    const auto prefab = LoadPrefab(path);
    vk::SceneObject* model = prefab ? prefab->Instantiate(scene, mount) : nullptr;
    // Set both ways: the notice appears when there is no model and goes away when a later weapon
    // has one.
    if (vk::Text* notice = showcase.unavailable.Get())
        notice->gameObject()->SetActive(model == nullptr);
    if (!model) {
        vk::Log::Warning("MenuShowcase", "Weapon model '" + path + "' is missing; the preview is unavailable.");
        return;
    }
    // Drops any placement stored in the prefab's root, so each weapon starts from the mount's pose
    // before its overrides are applied.
    model->transform().SetLocalPosition({0, 0, 0});
    model->transform().SetLocalRotation(vk::Quat(1, 0, 0, 0));
    ApplyWeaponModelOverrides(model, definition.get());
    NormalizeWeaponScaleAgainstM1911(model, definition.get());
    // The showcase camera and lights are masked to this layer; a part left on another one would be
    // missing from the picture.
    model->SetLayerRecursively(MenuShowcaseLayer);
    FrameModel(showcase, model);
}

// Both texts come from the active weapon, not from shown, so they match the model only when this
// runs right after BuildModel.
void RefreshTexts(const Showcase& showcase)
{
    if (vk::Text* title = showcase.title.Get())
        title->text = GetActiveWeaponTitle();
    if (vk::Text* body = showcase.body.Get())
        body->text = BuildMenuWeaponStats();
}

// Rebuilds the showcase for the active weapon when it is not the one shown.
void FollowActiveWeapon(Showcase& showcase)
{
    // Compares pointers, not contents, so a definition edited in place is not noticed. Because
    // shown keeps the old definition alive, a new one cannot appear at the same address and pass
    // for it.
    if (GetActiveWeaponDefinition() == showcase.shown)
        return;
    BuildModel(showcase);
    RefreshTexts(showcase);
    // The pivot may stand at the turn already drawn, for example with a yaw speed of zero. Without
    // this request the controller would then keep the old weapon's picture.
    if (MenuWeaponShowcaseController* controller = showcase.controller.Get())
        controller->RequestRedraw();
    // Runs last: the callback sees the new texts, and if it leads back here, shown already matches
    // and nothing is rebuilt twice.
    if (showcase.onChanged)
        showcase.onChanged();
}

// Updates at once instead of waiting for the controller's next check. That check then finds the
// weapon already shown, so onChanged runs once for the step. When TrySelectActiveWeaponRelative
// returns false, nothing is touched.
void SelectRelative(const std::shared_ptr<Showcase>& showcase, int delta)
{
    if (TrySelectActiveWeaponRelative(delta))
        FollowActiveWeapon(*showcase);
}

vk::Light* AddLight(vk::Scene& scene, vk::Transform* parent, const char* name, vk::LightType type, vk::Vec3 euler,
                    float intensity, vk::Color colour)
{
    vk::SceneObject* o = scene.CreateObject(name, parent);
    o->SetLayer(MenuShowcaseLayer);
    o->transform().SetLocalEulerAngles(euler);
    auto* light = o->AddComponent<vk::Light>();
    light->type = type;
    light->intensity = intensity;
    light->color = colour;
    // Confines the light to the showcase. A directional light does not fade with distance, so the
    // rig's remote position alone would not keep it off the rest of the scene.
    light->cullingMask = 1u << MenuShowcaseLayer;
    return light;
}

// Creates the studio as a root object and stores its parts in showcase for BuildModel and
// FrameModel. The nesting is rig, pivot, mount, model: the controller turns only the pivot, so the
// mount's fixed 90 degrees and the model's centring offset survive the spin. The caller must hand
// the returned rig to the controller, which destroys it.
vk::SceneObject* BuildRig(vk::Scene& scene, Showcase& showcase, const std::shared_ptr<vk::RenderTexture>& texture)
{
    vk::SceneObject* rig = scene.CreateObject("WeaponShowcaseRig");
    rig->SetLayer(MenuShowcaseLayer);
    rig->transform().SetPosition(RigPosition);
    vk::SceneObject* pivot = scene.CreateObject("ShowcaseSpinPivot", &rig->transform());
    vk::SceneObject* mount = scene.CreateObject("ShowcaseMount", &pivot->transform());
    // Side-on at first: the muzzle points to the viewer's right.
    mount->transform().SetLocalEulerAngles({0, 90, 0});

    vk::SceneObject* cameraObject = scene.CreateObject("WeaponShowcaseCamera", &rig->transform());
    cameraObject->SetLayer(MenuShowcaseLayer);
    // A starting pose only: FrameModel moves the camera once a model with bounds is mounted.
    cameraObject->transform().SetLocalPosition({0, 0.05f, -0.8f});
    auto* camera = cameraObject->AddComponent<vk::Camera>();
    camera->fieldOfView = ShowcaseFieldOfView;
    camera->clearFlags = vk::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0.13f, 0.15f, 0.2f, 1};
    camera->cullingMask = 1u << MenuShowcaseLayer;
    camera->targetTexture = texture;
    camera->depth = -10;
    camera->allowHDR = false;

    // The zero angles are placeholders, since FrameModel places and aims this light for each
    // model. The two lights after it are directional, so their fixed angles are all they need.
    vk::Light* key = AddLight(scene, &rig->transform(), "ShowcaseKeyLight", vk::LightType::Spot, {0, 0, 0}, 1.7f,
                              {1, 0.97f, 0.92f, 1});
    key->spotAngle = 55;
    AddLight(scene, &rig->transform(), "ShowcaseFillLight", vk::LightType::Directional, {18, 135, 0}, 0.45f,
             {0.82f, 0.88f, 1, 1});
    AddLight(scene, &rig->transform(), "ShowcaseRimLight", vk::LightType::Directional, {-12, 190, 0}, 0.6f,
             {1, 1, 1, 1});

    showcase.pivot = pivot;
    showcase.mount = mount;
    showcase.camera = camera;
    showcase.cameraObject = cameraObject;
    showcase.keyLight = key->gameObject();
    return rig;
}

} // namespace

// Returns null without a parent. The callback does not run for this first build: BuildModel
// records the active weapon itself, so the controller's first check finds a match unless the
// selection has changed by then.
vk::SceneObject* BuildMenuWeaponShowcase(vk::SceneObject* parent, bool compactMenu,
                                         std::function<void()> onWeaponSelectionChanged)
{
    if (!parent)
        return nullptr;
    vk::Scene& scene = parent->scene();
    auto showcase = std::make_shared<Showcase>();
    showcase->onChanged = std::move(onWeaponSelectionChanged);
    const float previewSide = compactMenu ? 620.0f : 540.0f;

    vk::RectTransform* panel = vk::ui::CreateElement(scene, "WeaponShowcase", parent);
    panel->Stretch();
    vk::ui::AddImage(panel->gameObject(), MenuColours::Card)->SetSprite(GetRoundedSprite(), vk::ImageType::Sliced);

    // Preview area: the render image between the step buttons (so they never hide the muzzle or the grip
    // of the turning gun), the swipe surface over all of it.
    constexpr float StepButtonWidth = 64, StepButtonInset = 4, PictureInset = StepButtonWidth + 2 * StepButtonInset;
    vk::RectTransform* host = vk::ui::CreateElement(scene, "WeaponPreviewHost", panel->gameObject(), {0, 0.5f},
                                                    {0, 0.5f}, {previewSide, previewSide}, {20, 0});
    host->pivot = {0, 0.5f};
    vk::RectTransform* imageRect = vk::ui::CreateElement(scene, "WeaponPreviewImage", host->gameObject());
    imageRect->Stretch();
    // The inset is 72 units: a button of 64 with 4 on either side. Using it at the top and bottom
    // too keeps the picture square, 396 units a side in a preview of 540 and 476 in one of 620.
    imageRect->SetOffsetMin({PictureInset, PictureInset});
    imageRect->SetOffsetMax({-PictureInset, -PictureInset});
    auto* image = imageRect->gameObject()->AddComponent<vk::UiRawImage>();
    image->raycastTarget = false;

    vk::Text* unavailable = CreateMenuText(host->gameObject(), "PreviewUnavailableText",
                                           "Weapon preview unavailable: model missing.", 18,
                                           vk::TextAnchor::MiddleCenter, MenuColours::Muted);
    unavailable->rectTransform()->SetOffsetMin({20, 20});
    unavailable->rectTransform()->SetOffsetMax({-20, -20});
    unavailable->gameObject()->SetActive(false);
    showcase->unavailable = unavailable;

    vk::RectTransform* swipe = vk::ui::CreateElement(scene, "WeaponSwipeSurface", host->gameObject());
    swipe->Stretch();
    // Invisible, but needed as the raycast target that receives the drags. The step buttons are
    // created later under the same host, so they lie above this surface and keep their own taps.
    vk::ui::AddImage(swipe->gameObject(), vk::Color::Clear())->raycastTarget = true;
    auto* selector = swipe->gameObject()->AddComponent<MenuWeaponSwipeSelector>();
    selector->minimumSwipePixels = compactMenu ? 42.0f : 48.0f;
    // The lambda holds a share of the Showcase, which keeps it alive after this function returns.
    selector->onSwipe = [showcase](int step) { SelectRelative(showcase, step); };

    for (const auto& [name, label, step] : {std::tuple{"PreviousWeaponButton", "<", -1}, std::tuple{"NextWeaponButton", ">", 1}}) {
        vk::Button* button = CreateMenuButton(host->gameObject(), name, label, 30, MenuColours::Secondary);
        auto* rect = button->gameObject()->GetComponent<vk::RectTransform>();
        const float side = step < 0 ? 0.0f : 1.0f;
        // Anchors and pivot share one edge, so the position is a plain distance from it: the left
        // button covers 4 to 68 units from the left, and the right one mirrors it with a negative
        // offset.
        rect->anchorMin = rect->anchorMax = rect->pivot = {side, 0.5f};
        rect->sizeDelta = {StepButtonWidth, 132};
        rect->anchoredPosition = {step < 0 ? StepButtonInset : -StepButtonInset, 0};
        // A plain copy, because a lambda cannot capture a structured binding before C++20.
        const int delta = step;
        button->onClick.Add([showcase, delta] { SelectRelative(showcase, delta); });
    }

    // Statistics beside the preview.
    vk::RectTransform* stats = vk::ui::CreateElement(scene, "WeaponStatsPanel", panel->gameObject());
    stats->Stretch();
    // The preview ends at 20 + previewSide, so 44 leaves a gap of 24: with 540 it ends at 560 and
    // the statistics start at 584.
    stats->SetOffsetMin({previewSide + 44, 20});
    stats->SetOffsetMax({-24, -20});
    vk::Text* title = CreateMenuText(stats->gameObject(), "StatsTitle", GetActiveWeaponTitle(), 26,
                                     vk::TextAnchor::UpperLeft, MenuColours::Accent);
    PlaceFromTop(title->rectTransform(), 0, 110, 0);
    title->fontStyle = vk::FontStyle::Bold;
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = 18;
    // Read back from the text, where the size has already been through ScaleUiFontSize; best fit
    // therefore only shrinks a long title and never enlarges a short one.
    title->resizeTextMaxSize = title->fontSize;
    vk::Text* body = CreateMenuText(stats->gameObject(), "StatsBody", BuildMenuWeaponStats(), 18,
                                    vk::TextAnchor::UpperLeft, MenuColours::Text);
    body->rectTransform()->SetOffsetMax({0, -96});
    body->resizeTextForBestFit = true;
    body->resizeTextMinSize = 12;
    body->resizeTextMaxSize = body->fontSize;
    body->lineSpacing = 1.1f;
    showcase->title = title;
    showcase->body = body;

    const int side = GetGraphicsShowcaseRenderSide(compactMenu);
    // Starts at the largest side allowed, the same value the controller gets as maxPreviewSide.
    // The camera, the preview image and the controller share this one texture, so a later resize
    // reaches all three.
    auto texture = std::make_shared<vk::RenderTexture>(side, side, 16,
                                                       GetGraphicsRenderTextureAntiAliasing(contentState.preferences.graphicsQualityMode));
    vk::SceneObject* rig = BuildRig(scene, *showcase, texture);
    image->texture = texture;
    // Needs the mount, pivot, camera and key light that BuildRig has just stored, and the notice
    // created above.
    BuildModel(*showcase);

    auto* controller = panel->gameObject()->AddComponent<MenuWeaponShowcaseController>();
    controller->spinPivot = showcase->pivot.Get();
    controller->previewCamera = showcase->camera.Get();
    controller->previewTexture = texture;
    controller->yawDegreesPerSecond = compactMenu ? 58.0f : 52.0f;
    controller->rig = rig;
    // The image, the texture and maxPreviewSide must be set before FitPreviewTexture, which works
    // out the size from them.
    controller->previewImage = image;
    controller->maxPreviewSide = side;
    controller->followActiveWeapon = [showcase] { FollowActiveWeapon(*showcase); };
    // The menu is laid out by now: even the first picture is drawn at the size it is shown.
    controller->FitPreviewTexture();
    showcase->controller = controller;
    return panel->gameObject();
}

} // namespace velkaro::RuntimeBootstrap
