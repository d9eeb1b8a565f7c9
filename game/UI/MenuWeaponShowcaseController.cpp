/*
 * Turns the showcase pivot a little each frame and, when destroyed, takes the preview's texture
 * and rig apart.
 */
#include "UI/MenuWeaponShowcaseController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/UiImage.h"

#include <glm/gtc/quaternion.hpp>

namespace velkaro {

void MenuWeaponShowcaseController::Update()
{
    vk::SceneObject* pivotObject = spinPivot.Get();
    if (!pivotObject)
        return;
    vk::Transform* pivot = &pivotObject->transform();
    // Unscaled time keeps the turn going while game time is paused; 30 degrees per second over
    // 0.02 s gives 0.6 degrees.
    const float degrees = yawDegreesPerSecond * scene().time().unscaledDeltaTime;
    // Multiplying from the left turns about the parent's vertical axis, so a tilted pivot keeps
    // its tilt.
    pivot->SetLocalRotation(glm::angleAxis(glm::radians(degrees), vk::Vec3(0, 1, 0)) * pivot->localRotation());
}

void MenuWeaponShowcaseController::OnDestroy()
{
    // Camera and image let go of the texture before this component drops its own hold on it.
    if (vk::Camera* camera = previewCamera.Get())
        camera->targetTexture = nullptr;
    if (vk::UiRawImage* image = previewImage.Get())
        image->texture = nullptr;
    previewTexture.reset();
    if (vk::SceneObject* ownedRig = rig.Get())
        scene().Destroy(ownedRig);
}

} // namespace velkaro
