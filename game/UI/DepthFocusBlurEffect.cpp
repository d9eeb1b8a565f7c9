/*
 * Turns focus settings into the lens values of the depth-of-field effect and decides whether that
 * effect runs. SetFocus limits and stores its inputs, then calls ApplySettings, which ensures the
 * effect exists, switches it on or off and writes the lens only when it runs. SetEffectEnabled and
 * direct writes to the fields just store values, so they reach the picture at the next
 * ApplySettings.
 */
#include "UI/DepthFocusBlurEffect.h"

#include "Content/ContentState.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"

#include <algorithm>

namespace velkaro {

float DepthFocusBlurEffect::GetFocusStrength(float blurPixels, float diopter, float baseBlur)
{
    using vk::math::Clamp01;
    // Each input saturates on its own, so a huge value in one cannot take up another's share. The
    // field defaults 10, 0.85 and 0 give 0.03 + 0.257 + 0.085 + 0 = 0.372, hence an aperture of
    // about 8.4, a focal length of about 45.4 mm and the Small kernel.
    return Clamp01(0.03f + 0.36f * Clamp01(blurPixels / 14.0f) + 0.25f * Clamp01(diopter / 2.5f) +
                   0.12f * Clamp01(baseBlur / 6.0f));
}

vk::DepthOfFieldKernel DepthFocusBlurEffect::GetKernelSize(float strength)
{
    if (strength >= 0.95f)
        return vk::DepthOfFieldKernel::VeryLarge;
    if (strength >= 0.85f)
        return vk::DepthOfFieldKernel::Large;
    if (strength >= 0.55f)
        return vk::DepthOfFieldKernel::Medium;
    return vk::DepthOfFieldKernel::Small;
}

bool DepthFocusBlurEffect::IsBlurAllowedByQuality(GraphicsQualityMode mode)
{
    return mode == GraphicsQualityMode::High || mode == GraphicsQualityMode::ExtraHigh;
}

vk::Rect DepthFocusBlurEffect::GetBlurRegion(GraphicsQualityMode mode)
{
    // Under a software renderer the blur over the whole picture takes a gameplay frame below its
    // rate budget; the default preset keeps it to where the eye looks, fading out above and below.
    if (mode != GraphicsQualityMode::High)
        return {0, 0, 1, 1};
    // The band is centred: with a height of 0.36 it runs from 0.32 to 0.68 of the picture's
    // height.
    return {0, 0.5f - SightBandHeight / 2, 1, SightBandHeight};
}

void DepthFocusBlurEffect::SetEffectEnabled(bool enabled)
{
    // The pass keeps no history between frames, so switching needs nothing reset.
    lastEffectEnabled = effectEnabled;
    effectEnabled = enabled;
}

void DepthFocusBlurEffect::SetFocus(float distanceMeters, float diopterStrength, float blurPixels, float baseBlur)
{
    focusDistance = std::max(0.05f, distanceMeters);
    diopterScale = std::max(0.0f, diopterStrength);
    maxBlurPixels = std::clamp(blurPixels, 0.0f, 32.0f);
    baseBlurPixels = std::clamp(baseBlur, 0.0f, 16.0f);
    ApplySettings();
}

bool DepthFocusBlurEffect::EnsureResources()
{
    if (!camera)
        camera = gameObject()->GetComponent<vk::Camera>();
    if (!depthOfField) {
        // An effect already on the object is adopted rather than doubled, and ownsEffect_ then
        // stays false so that OnDestroy leaves it alone.
        if (vk::DepthOfField* existing = gameObject()->GetComponent<vk::DepthOfField>()) {
            depthOfField = existing;
        } else {
            depthOfField = gameObject()->AddComponent<vk::DepthOfField>();
            ownsEffect_ = true;
        }
    }
    vk::Engine* engine = vk::Engine::Current();
    const bool available = engine && engine->renderer().SupportsDepthOfField();
    if (!available && !warnedMissingResources) {
        warnedMissingResources = true;
        vk::Log::Warning("DepthFocusBlurEffect", "The renderer has no depth-of-field pass; the focus blur stays off.");
    }
    // The result speaks only for the renderer; the component is looked up or added even when the
    // pass is unavailable.
    return available;
}

void DepthFocusBlurEffect::ApplySettings()
{
    const bool available = EnsureResources();
    vk::DepthOfField* dof = depthOfField.Get();
    if (!dof)
        return;
    // The IsActiveAndEnabled test keeps a SetFocus call on a disabled component from switching the
    // blur back on after OnDisable.
    const bool run = available && effectEnabled && IsActiveAndEnabled() &&
                     IsBlurAllowedByQuality(graphicsQuality);
    dof->SetEnabled(run);
    if (!run)
        return;
    const float s = GetFocusStrength(maxBlurPixels, diopterScale, baseBlurPixels);
    // The lens has a higher floor than the stored field: a distance of 0.07 stays 0.07 in
    // focusDistance but is pushed as 0.1.
    dof->focusDistance = std::max(0.1f, focusDistance);
    dof->aperture = GetAperture(s);
    dof->focalLength = GetFocalLength(s);
    dof->kernelSize = GetKernelSize(s);
    dof->region = GetBlurRegion(graphicsQuality);
    dof->regionFeather = SightBandFeather;
}

void DepthFocusBlurEffect::OnDisable()
{
    if (vk::DepthOfField* dof = depthOfField.Get())
        dof->SetEnabled(false);
}

void DepthFocusBlurEffect::OnDestroy()
{
    if (ownsEffect_)
        if (vk::DepthOfField* dof = depthOfField.Get())
            scene().Destroy(dof);
}

} // namespace velkaro
