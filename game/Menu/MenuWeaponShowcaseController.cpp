/*
 * Spins the pivot in Update, then decides in LateUpdate whether this frame needs a new picture and
 * switches the camera to match. A weapon change can request a redraw and a resize can force one,
 * so both are handled before that decision. OnDestroy releases the texture and the rig that the
 * builder handed over.
 */
#include "Menu/MenuWeaponShowcaseController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace velkaro {

void MenuWeaponShowcaseController::Update()
{
    vk::SceneObject* pivotObject = spinPivot.Get();
    if (!pivotObject)
        return;
    vk::Transform* pivot = &pivotObject->transform();
    // At 52 degrees per second and 60 frames per second this is about 0.87 degrees a frame.
    const float degrees = yawDegreesPerSecond * scene().time().unscaledDeltaTime;
    if (degrees != 0)
        pivot->SetLocalRotation(glm::angleAxis(glm::radians(degrees), vk::Vec3(0, 1, 0)) * pivot->localRotation());
}

int MenuWeaponShowcaseController::WantedPreviewSide() const
{
    const vk::UiRawImage* image = previewImage.Get();
    const vk::RectTransform* rect = image ? image->rectTransform() : nullptr;
    if (!rect)
        return std::max(maxPreviewSide, 1);
    const vk::Rect shown = rect->worldBounds();
    const int side = static_cast<int>(std::ceil(std::max(shown.width, shown.height)));
    // With a limit of 896, a longer side of 412.3 gives 413, 1000 gives 896 and an empty rectangle
    // gives 1. The inner max keeps the upper bound of std::clamp from falling below the lower one.
    return std::clamp(side, 1, std::max(maxPreviewSide, 1));
}

bool MenuWeaponShowcaseController::FitPreviewTexture()
{
    if (!previewTexture)
        return false;
    const int side = WantedPreviewSide();
    if (previewTexture->width() == side && previewTexture->height() == side)
        return false;
    previewTexture->Resize(side, side);
    return true;
}

void MenuWeaponShowcaseController::LateUpdate()
{
    if (followActiveWeapon)
        followActiveWeapon();
    const bool resized = FitPreviewTexture();
    vk::SceneObject* pivotObject = spinPivot.Get();
    const vk::Quat turn = pivotObject ? pivotObject->transform().localRotation() : vk::Quat(1, 0, 0, 0);
    // The turns are compared exactly, so with a yaw speed of zero the camera goes off after the
    // first picture.
    const bool draw = redraw_ || resized || turn != drawnTurn_;
    if (vk::Camera* camera = previewCamera.Get())
        camera->SetEnabled(draw);
    if (draw) {
        drawnTurn_ = turn;
        redraw_ = false;
    }
}

void MenuWeaponShowcaseController::OnDisable()
{
    // The camera belongs to the separate rig, which hiding the panel does not disable.
    if (vk::Camera* camera = previewCamera.Get())
        camera->SetEnabled(false);
}

void MenuWeaponShowcaseController::OnDestroy()
{
    // The camera and the image let go of the texture before the controller drops its own share.
    if (vk::Camera* camera = previewCamera.Get())
        camera->targetTexture = nullptr;
    if (vk::UiRawImage* image = previewImage.Get())
        image->texture = nullptr;
    previewTexture.reset();
    if (vk::SceneObject* ownedRig = rig.Get())
        scene().Destroy(ownedRig);
}

} // namespace velkaro
