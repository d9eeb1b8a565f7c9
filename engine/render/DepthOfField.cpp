/*
 * Turns lens settings into blur radii in pixels and hands them to the renderer as one pass.
 * OnRenderImage passes the source's height to BuildPass, which fills the pass through the static
 * lens functions. These share UsableFocusDistance, so the radius at infinity and the focus
 * distance in the pass agree with each other.
 */
#include "engine/render/DepthOfField.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace vk {

namespace {

// Keeps the lens law finite: no focus inside the focal length, no zero aperture.
constexpr float MinFocalLengthMm = 1.0f;
constexpr float MinAperture = 0.5f;

} // namespace

float DepthOfField::UsableFocusDistance(float focusDistance, float focalLengthMm)
{
    // Focal length is in millimetres and focus in metres, hence 0.001; the factor 1.001 keeps s -
    // f above zero. A 50 mm lens focuses no closer than 0.05005 m.
    return std::max(focusDistance, std::max(MinFocalLengthMm, focalLengthMm) * 0.001f * 1.001f);
}

float DepthOfField::RadiusAtInfinity(float focusDistance, float aperture, float focalLengthMm, int pictureHeight)
{
    // Thin lens: the circle's diameter on the film is (f / N) * f / (s - f) * (d - s) / d.
    const float f = std::max(MinFocalLengthMm, focalLengthMm) * 0.001f;
    const float s = UsableFocusDistance(focusDistance, focalLengthMm);
    const float n = std::max(MinAperture, aperture);
    // The factor (d - s) / d is left out because it tends to 1 far away. For 50 mm at f/5.6
    // focused at 10 m: 0.0025 / (5.6 * 9.95) is about 0.000045 m, a radius near 1 pixel at height
    // 1080.
    const float diameter = f * f / (n * (s - f));
    return 0.5f * diameter / FilmHeightMeters * static_cast<float>(std::max(1, pictureHeight));
}

float DepthOfField::CircleOfConfusionRadius(float distance, float focusDistance, float aperture, float focalLengthMm,
                                            int pictureHeight)
{
    const float s = UsableFocusDistance(focusDistance, focalLengthMm);
    // Avoids dividing by zero at the lens. The factor below is -1 at half the focus distance and
    // 0.5 at twice it.
    const float d = std::max(distance, 1e-4f);
    return RadiusAtInfinity(focusDistance, aperture, focalLengthMm, pictureHeight) * (d - s) / d;
}

float DepthOfField::MaxBlurRadius(DepthOfFieldKernel kernel, int pictureHeight)
{
    float radius = 6;
    switch (kernel) {
    case DepthOfFieldKernel::Small: radius = 6; break;
    case DepthOfFieldKernel::Medium: radius = 9; break;
    case DepthOfFieldKernel::Large: radius = 12; break;
    case DepthOfFieldKernel::VeryLarge: radius = 16; break;
    }
    // Scales with the picture: Medium at height 2400 gives 9 * 2400 / 1080 = 20 pixels.
    return radius * static_cast<float>(std::max(1, pictureHeight)) / 1080.0f;
}

DepthOfFieldPass DepthOfField::BuildPass(int pictureHeight) const
{
    DepthOfFieldPass pass;
    pass.focusDistance = UsableFocusDistance(focusDistance, focalLength);
    pass.radiusAtInfinity = RadiusAtInfinity(focusDistance, aperture, focalLength, pictureHeight);
    pass.maxRadiusPixels = MaxBlurRadius(kernelSize, pictureHeight);
    const float x0 = std::clamp(region.x, 0.0f, 1.0f), y0 = std::clamp(region.y, 0.0f, 1.0f);
    // The lower bounds x0 and y0 keep the size from going negative: a region starting at x = 1.2
    // ends up with width 0.
    const float x1 = std::clamp(region.x + region.width, x0, 1.0f), y1 = std::clamp(region.y + region.height, y0, 1.0f);
    pass.region = {x0, y0, x1 - x0, y1 - y0};
    pass.featherPixels = std::max(0.0f, regionFeather) * static_cast<float>(std::max(1, pictureHeight));
    if (const Camera* camera = gameObject()->GetComponent<Camera>()) {
        pass.nearClipPlane = camera->nearClipPlane;
        pass.farClipPlane = camera->farClipPlane;
        pass.orthographic = camera->orthographic;
    }
    return pass;
}

void DepthOfField::OnRenderImage(RenderTexture& source, RenderTexture* destination, RenderSystem& renderer)
{
    renderer.DrawDepthOfField(source, destination, BuildPass(source.height()));
}

} // namespace vk
