#include "UI/TargetMagnifierCameras.h"

#include "Content/Preferences.h"
#include "Range/RangeEnvironmentBuilder.h"
#include "Targets/HitVisibility.h"
#include "UI/TargetMagnifierController.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <vector>

namespace velkaro::RuntimeBootstrap {

namespace {

constexpr int MagnifierDepthBits = 16;
// One sample at every preset: what the close-up shows is the target's printed face and its holes,
// texture detail multisampling does not touch, in a picture drawn larger than it is shown; and the
// range view it magnifies is not multisampled either. Two samples had made a held magnifier cost four
// times the fill (a software rasteriser draws every sample).
constexpr int MagnifierSamples = 1;
constexpr vk::Color NoMainCameraBackground{0.05f, 0.05f, 0.05f, 1};

std::shared_ptr<vk::RenderTexture> MakePicture(const char* name, float aspect)
{
    const int height = std::max(1, GetGraphicsMagnifierRenderHeight());
    auto texture = std::make_shared<vk::RenderTexture>(GetMagnifierTextureWidth(aspect, height), height,
                                                       MagnifierDepthBits, MagnifierSamples);
    texture->SetName(name);
    texture->wrapMode = vk::TextureWrapMode::Clamp;
    return texture;
}

// Clearing and quality switches as the main camera has them, so the close-up looks like the range.
void CopyLookOfMainCamera(vk::Camera& camera, const vk::Camera* main)
{
    if (main) {
        camera.clearFlags = main->clearFlags;
        camera.backgroundColor = main->backgroundColor;
        camera.allowHDR = main->allowHDR;
        camera.allowMSAA = main->allowMSAA;
    } else {
        camera.clearFlags = vk::CameraClearFlags::Skybox;
        camera.backgroundColor = NoMainCameraBackground;
    }
}

} // namespace

TargetCameraFraming ComputeTargetCameraFraming(const vk::Bounds& targetBounds, vk::Vec3 targetPosition,
                                               vk::Vec3 targetForward)
{
    const float width = std::max(0.05f, 2 * targetBounds.extents.x);
    const float height = std::max(0.05f, 2 * targetBounds.extents.y);
    const float depth = 2 * targetBounds.extents.z;
    const vk::Vec3 forward = glm::dot(targetForward, targetForward) > 1e-12f ? glm::normalize(targetForward) : vk::math::Forward;

    TargetCameraFraming framing;
    framing.position = targetPosition + forward * std::max(0.2f, 0.6f * height);
    framing.rotation = vk::math::LookRotation(-forward, vk::math::Up);
    framing.aspect = width / height;
    framing.orthographicSize = std::max(height / 2, (width / 2) / std::max(0.01f, framing.aspect)) * 1.03f;
    framing.nearClip = 0.02f;
    framing.farClip = std::max(80.0f, std::max(0.5f, depth) + 8);
    return framing;
}

int GetMagnifierTextureWidth(float aspect, int height)
{
    const int width = static_cast<int>(vk::math::RoundHalfToEven(double(aspect) * double(height)));
    return width < 2 ? 1 : width;
}

vk::Bounds GetTargetWorldBounds(const vk::SceneObject& target)
{
    std::vector<vk::Renderer*> renderers;
    target.GetComponentsInChildren(renderers);
    bool any = false;
    vk::Bounds bounds{target.transform().position(), {0, 0, 0}};
    for (const vk::Renderer* renderer : renderers) {
        if (!renderer->enabled())
            continue;
        if (!any)
            bounds = renderer->bounds();
        else
            bounds.Encapsulate(renderer->bounds());
        any = true;
    }
    return bounds;
}

MagnifierCamera BuildTargetCamera(vk::SceneObject* parent, vk::SceneObject* target)
{
    if (!parent || !target)
        return {};
    vk::Scene& scene = parent->scene();
    const vk::Transform& targetTransform = target->transform();
    // The paper faces the firing point; a reactive target's root is not turned, and the camera must
    // still look at it from the shooter's side, not from behind.
    const vk::Vec3 position = targetTransform.position();
    vk::Vec3 forward = targetTransform.forward();
    if (glm::dot(forward, vk::Vec3(GetPlayerLaneCenterX(), position.y, FiringPointZ) - position) < 0)
        forward = -forward;
    const TargetCameraFraming framing = ComputeTargetCameraFraming(GetTargetWorldBounds(*target), position, forward);

    vk::SceneObject* object = scene.CreateObject("TargetCamera", &parent->transform());
    object->transform().SetPositionAndRotation(framing.position, framing.rotation);
    auto* camera = object->AddComponent<vk::Camera>();
    camera->SetEnabled(false);
    CopyLookOfMainCamera(*camera, vk::Camera::main(scene));
    camera->orthographic = true;
    camera->orthographicSize = framing.orthographicSize;
    camera->nearClipPlane = framing.nearClip;
    camera->farClipPlane = framing.farClip;
    // The close-up holds still between hits: its picture is kept until something in it changes.
    camera->redrawOnlyWhenChanged = true;
    auto texture = MakePicture("TargetMagnifier", framing.aspect);
    camera->targetTexture = texture;
    HitVisibility::SetMagnifierCamera(camera);
    return {camera, std::move(texture)};
}

MagnifierCamera BuildSightCamera(vk::SceneObject* parent, vk::Camera* sourceCamera)
{
    if (!parent || !sourceCamera)
        return {};
    vk::SceneObject* object = parent->scene().CreateObject("SightCamera", &parent->transform());
    object->transform().SetPositionAndRotation(sourceCamera->transform().position(), sourceCamera->transform().rotation());
    auto* camera = object->AddComponent<vk::Camera>();
    camera->SetEnabled(false);
    CopyLookOfMainCamera(*camera, sourceCamera);
    camera->farClipPlane = sourceCamera->farClipPlane;
    camera->cullingMask = sourceCamera->cullingMask;
    camera->nearClipPlane = 0.01f;
    camera->fieldOfView = std::max(TargetMagnifierController::MinimumFieldOfView,
                                   sourceCamera->fieldOfView * SightMagnifierZoomFactor);
    auto texture = MakePicture("SightMagnifier", sourceCamera->aspect());
    camera->targetTexture = texture;
    object->AddComponent<TargetMagnifierController>()->Configure(sourceCamera, camera, SightMagnifierZoomFactor);
    return {camera, std::move(texture)};
}

} // namespace velkaro::RuntimeBootstrap
