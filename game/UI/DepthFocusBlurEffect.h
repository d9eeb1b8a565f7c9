#pragma once
// Drives the camera's depth-of-field effect for the eye's focus: VisionFocusController hands it a
// focus distance and three blur settings (how strongly the eye's accommodation blurs, the largest blur
// and a blur that is always there), and it turns them into the lens of the engine's depth of field:
// one strength s from the settings, then an aperture of 12 - 9.6 s, a focal length of 32 + 36 s mm
// and a kernel size that grows with s.
//
// Lives on the camera's object for the camera's life; it adds the depth-of-field effect there (or
// takes the one it finds) and owns an effect it added. The blur runs where the renderer has the pass
// and the graphics preset allows it: over the whole picture at Extra High, over a band through the
// sight picture at High (laying the blur over the whole picture costs a software rasteriser about as
// much as drawing the range itself), not at all below; without it the focus choice still works and
// the picture stays sharp.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/DepthOfField.h"

#include "Content/PreferenceModes.h"

namespace vk {
class Camera;
}

namespace velkaro {

class DepthFocusBlurEffect : public vk::Component {
public:
    bool effectEnabled = true;
    GraphicsQualityMode graphicsQuality = GraphicsQualityMode::High; // the blur runs only at the top presets
    float focusDistance = 0.8f; // metres
    float diopterScale = 0.85f;
    float maxBlurPixels = 10;
    float baseBlurPixels = 0;

    vk::Ref<vk::Camera> camera;
    vk::Ref<vk::DepthOfField> depthOfField;
    bool warnedMissingResources = false;
    bool lastEffectEnabled = true;

    void SetEffectEnabled(bool enabled);
    // focusDistance = max(0.05, distance), diopterScale = max(0, strength), maxBlurPixels = blur in
    // [0, 32], baseBlurPixels = base in [0, 16]; then ApplySettings.
    void SetFocus(float distanceMeters, float diopterStrength, float blurPixels, float baseBlur);
    // Pushes the fields onto the depth-of-field effect (ensured first).
    void ApplySettings();

    // Whether the renderer can draw the blur (warns once when it cannot) and the effect exists.
    bool EnsureResources();

    // ---- the mapping, also for tools and tests ----
    static float GetFocusStrength(float maxBlurPixels, float diopterScale, float baseBlurPixels);
    static float GetAperture(float strength) { return 12.0f - 9.6f * strength; }
    static float GetFocalLength(float strength) { return 32.0f + 36.0f * strength; }
    static vk::DepthOfFieldKernel GetKernelSize(float strength);
    static bool IsBlurAllowedByQuality(GraphicsQualityMode mode);
    // The part of the picture that may blur at the preset, in fractions of it from the bottom left: all
    // of it at Extra High; at High a band across the picture's middle, SightBandHeight of its height
    // (the sight picture, the targets of a course spread across the range, the top of the slide).
    static vk::Rect GetBlurRegion(GraphicsQualityMode mode);
    static constexpr float SightBandHeight = 0.36f;
    // How far inside the band's edges the blur fades in, in fractions of the picture's height: wide
    // enough that a blurred line running out of the band softens gradually instead of stepping from
    // blurred to sharp.
    static constexpr float SightBandFeather = 0.08f;

    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    bool ownsEffect_ = false;
};

} // namespace velkaro
