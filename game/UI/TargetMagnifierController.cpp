/*
 * Overwrites the magnifier's placement, clip planes, layers and field of view in every late
 * update, so values set on it elsewhere last only until then.
 */
#include "UI/TargetMagnifierController.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace velkaro {

void TargetMagnifierController::Configure(vk::Camera* source, vk::Camera* magnifier, float zoom)
{
    if (source)
        sourceCamera = source;
    if (magnifier)
        magnifierCamera = magnifier;
    if (zoom > 0)
        zoomFactor = zoom;
}

void TargetMagnifierController::LateUpdate()
{
    vk::Camera* source = sourceCamera.Get();
    if (!source)
        source = vk::Camera::main(scene());
    vk::Camera* magnifier = magnifierCamera.Get();
    // If both were the same camera, a zoom below 1 would narrow it further each frame.
    if (!source || !magnifier || source == magnifier)
        return;
    magnifier->transform().SetPositionAndRotation(source->transform().position(), source->transform().rotation());
    magnifier->nearClipPlane = source->nearClipPlane;
    magnifier->farClipPlane = source->farClipPlane;
    magnifier->cullingMask = source->cullingMask;
    // At zoom 0.22 a source value of 60 gives 13.2, while 4 gives 0.88 and is raised to 1.
    magnifier->fieldOfView = std::max(MinimumFieldOfView, source->fieldOfView * zoomFactor);
}

} // namespace velkaro
