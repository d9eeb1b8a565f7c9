/*
 * Builds simple scene objects from boxes, lights and a camera, and paints a bullseye into a
 * texture pixel by pixel. The object builders create a scene object under the given parent, set
 * its transform and return the part a caller may want to adjust further. The lane is made of the
 * same boxes, placed so that their inner faces meet the lane's nominal sizes.
 */
#include "Scenery.h"

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"

#include <cmath>

namespace velkaro::sim {

vk::SceneObject* SceneryBox(vk::Scene& scene, vk::Transform* parent, const char* name, vk::Vec3 centre, vk::Vec3 size,
                            vk::Color colour)
{
    vk::SceneObject* o = vk::Primitives::Create(scene, vk::PrimitiveType::Box, name, parent);
    o->transform().SetLocalPosition(centre);
    o->transform().SetLocalScale(size);
    o->GetComponent<vk::MeshRenderer>()->material()->color = colour;
    return o;
}

vk::Light* SceneryLight(vk::Scene& scene, vk::Transform* parent, const char* name, vk::Vec3 euler, float intensity)
{
    vk::SceneObject* o = scene.CreateObject(name, parent);
    o->transform().SetEulerAngles(euler);
    auto* light = o->AddComponent<vk::Light>();
    light->intensity = intensity;
    return light;
}

vk::Camera* SceneryCamera(vk::Scene& scene, vk::Transform* parent, vk::Vec3 eye, vk::Vec3 target, float fieldOfView)
{
    vk::SceneObject* o = scene.CreateObject("Main Camera", parent);
    // The position is set first, because LookAt works out the turn from where the object stands.
    o->transform().SetPosition(eye);
    o->transform().LookAt(target);
    auto* camera = o->AddComponent<vk::Camera>();
    camera->taggedMain = true;
    camera->fieldOfView = fieldOfView;
    camera->nearClipPlane = 0.02f;
    return camera;
}

void LaneShell(vk::Scene& scene, vk::Transform* parent, float nearZ, float farZ, vk::Color floorColour)
{
    const float middle = (nearZ + farZ) / 2, length = farZ - nearZ;
    const vk::Color wall{0.55f, 0.57f, 0.6f, 1};
    // Centre and thickness are matched to put the inner faces on round numbers: the floor's top is
    // at -0.05 + 0.05 = 0, and the side walls' inner faces are at 3.1 - 0.1 = 3 either way.
    SceneryBox(scene, parent, "Floor", {0, -0.05f, middle}, {6, 0.1f, length}, floorColour);
    SceneryBox(scene, parent, "LeftWall", {-3.1f, 1.5f, middle}, {0.2f, 3, length}, wall);
    SceneryBox(scene, parent, "RightWall", {3.1f, 1.5f, middle}, {0.2f, 3, length}, wall);
    // Set back by half its thickness so its face lies at farZ, and 6.4 wide to cover the ends of
    // both side walls.
    SceneryBox(scene, parent, "BackWall", {0, 1.5f, farZ + 0.1f}, {6.4f, 3, 0.2f}, {0.3f, 0.32f, 0.36f, 1});
}

std::shared_ptr<vk::Texture2D> BullseyeTexture(float ringWidth, vk::FilterMode filter)
{
    constexpr int N = 256;
    auto t = std::make_shared<vk::Texture2D>(N, N, true);
    t->wrapMode = vk::TextureWrapMode::Clamp;
    t->filterMode = filter;
    for (int y = 0; y < N; ++y)
        for (int x = 0; x < N; ++x) {
            // Distance from the texture's middle, which lies between pixels 127 and 128; 1 is 128
            // pixels out, so the corners exceed 1.
            const float r = std::hypot(x - (N - 1) / 2.0f, y - (N - 1) / 2.0f) / (N / 2.0f);
            // Rings start at multiples of 0.16. With a ringWidth of 0.02 the first one outside the
            // black centre runs from 0.32 to 0.34; the one due at 0.96 is cut off by the 0.95
            // limit.
            const bool ring = r < 0.3f || (r < 0.95f && std::fmod(r, 0.16f) < ringWidth);
            t->SetPixel(x, y, ring ? vk::Color{0.05f, 0.05f, 0.05f, 1} : vk::Color{0.96f, 0.96f, 0.94f, 1});
        }
    t->Apply();
    return t;
}

} // namespace velkaro::sim
