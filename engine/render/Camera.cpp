/*
 * Converts points between world, camera, viewport and screen space, and builds the camera's
 * matrices and rays. Sizes flow from the target texture or the scene's input through pixelRect to
 * aspect, which the projection uses. World to screen passes through viewport space, and the way
 * back undoes those steps, with z kept as camera-space depth. Results are computed from the
 * current fields and transform on each call.
 */
#include "engine/render/Camera.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTexture.h"

#include <glm/gtc/matrix_transform.hpp>

namespace vk {

Camera* Camera::main(const Scene& scene)
{
    return scene.FindObjectOfType<Camera>([](const Camera& c) { return c.taggedMain && c.enabled(); });
}

int Camera::targetWidth() const
{
    if (targetTexture)
        return targetTexture->width();
    const Input* input = scene().FindSystem<Input>();
    return input ? input->screenWidth() : 1080;
}

int Camera::targetHeight() const
{
    if (targetTexture)
        return targetTexture->height();
    const Input* input = scene().FindSystem<Input>();
    return input ? input->screenHeight() : 2400;
}

Rect Camera::pixelRect() const
{
    const float w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // Corners are clamped, not the size, so a rect hanging over an edge is cut: x = -0.25 with
    // width 0.5 on 1080 pixels leaves 270 pixels from 0.
    const float x0 = math::Clamp01(rect.x), y0 = math::Clamp01(rect.y);
    const float x1 = math::Clamp01(rect.x + rect.width), y1 = math::Clamp01(rect.y + rect.height);
    return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

float Camera::aspect() const
{
    const Rect r = pixelRect();
    // An empty rect gives 1, so the divisions by aspect in the projection stay finite.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

Mat4 Camera::cameraToWorldMatrix() const
{
    const Transform& t = transform();
    // The object's scale is left out, so it does not distort distances in camera space.
    return glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
}

Mat4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Mat4 Camera::projectionMatrix() const
{
    const float n = std::max(1e-5f, nearClipPlane);
    const float f = std::max(n + 1e-4f, farClipPlane);
    Mat4 p(0.0f);
    if (orthographic) {
        const float h = std::max(1e-6f, orthographicSize), w = h * aspect();
        p[0][0] = 1.0f / w;
        p[1][1] = 1.0f / h;
        p[2][2] = 2.0f / (f - n);
        p[3][2] = -(f + n) / (f - n);
        p[3][3] = 1;
        return p;
    }
    const float t = 1.0f / std::tan(math::Clamp(fieldOfView, 1e-3f, 179.0f) * math::Deg2Rad * 0.5f);
    p[0][0] = t / aspect();
    p[1][1] = t;
    p[2][2] = (f + n) / (f - n);
    // Copies camera z into clip w for the perspective divide; it is +1 because z points forward.
    // With n = 1 and f = 3, z = 1 gives (2 - 3) / 1 = -1 and z = 3 gives (6 - 3) / 3 = 1.
    p[2][3] = 1;
    p[3][2] = -2.0f * f * n / (f - n);
    return p;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const
{
    const Vec4 cam = worldToCameraMatrix() * Vec4(world, 1.0f);
    const Vec4 clip = projectionMatrix() * cam;
    // In perspective w is 0 in the camera's own plane, and the tiny divisor avoids dividing by it.
    // Points behind keep a negative w and come out mirrored, with negative z.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, cam.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const
{
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const
{
    const Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const
{
    const float nx = v.x * 2.0f - 1.0f, ny = v.y * 2.0f - 1.0f;
    Vec3 cam;
    if (orthographic) {
        cam = {nx * orthographicSize * aspect(), ny * orthographicSize, v.z};
    } else {
        const float th = std::tan(math::Clamp(fieldOfView, 1e-3f, 179.0f) * math::Deg2Rad * 0.5f);
        // Half the visible height at depth z is z * tan(fov / 2): at 90 degrees and z = 2 the top
        // edge lies 2 units up.
        cam = {nx * v.z * th * aspect(), ny * v.z * th, v.z};
    }
    return Vec3(cameraToWorldMatrix() * Vec4(cam, 1.0f));
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vec2 v) const
{
    const Vec3 nearPoint = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic)
        return {nearPoint, transform().forward()};
    // A near plane at 0 puts the point on the camera itself, which leaves no direction; forward is
    // used then.
    const Vec3 dir = nearPoint - transform().position();
    const float len = glm::length(dir);
    return {nearPoint, len > 1e-12f ? dir / len : transform().forward()};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const
{
    const Vec3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

} // namespace vk
