#pragma once
// Depth of field as a camera lens gives it: one distance is sharp and everything nearer or farther is
// blurred by its circle of confusion, from the thin-lens law for a focal length (millimetres) and an
// aperture (f-number) on a 24 mm high film. The circle is measured in pixels of the picture's height
// and capped by the kernel size, so a phone screen and a screenshot blur alike.
//
// An image effect: put it on a camera's object and set the fields at any time; the render system runs
// it first among the camera's effects, on the picture and depth exactly as the camera drew them.
// Back ends without the pass copy the picture unchanged.
//
// The blur can be kept to one part of the picture (`region`), fading out towards its edges: under a
// software rasteriser laying the blurred picture over the sharp one costs about as much as the
// whole camera drawing, in proportion to the pixels it covers.
#include "engine/render/ImageEffect.h"

namespace vk {

// Largest blur radius: 6, 9, 12 and 16 pixels of a 1080-pixel-high picture.
enum class DepthOfFieldKernel { Small, Medium, Large, VeryLarge };

// What a back end needs to draw the pass for one camera.
// A point d metres in front of the lens blurs by radiusAtInfinity * (d - focusDistance) / d pixels,
// at most maxRadiusPixels either way (pixels of the source's height).
struct DepthOfFieldPass {
    float focusDistance = 10;
    float radiusAtInfinity = 0;
    float maxRadiusPixels = 6;
    float nearClipPlane = 0.3f, farClipPlane = 1000; // of the camera whose depth the source keeps
    bool orthographic = false;
    // The part that may blur, in fractions of the picture (within 0..1), and how far inside its edges
    // the blur fades in, in pixels of the source's height (0: a hard edge, as for the whole picture).
    Rect region{0, 0, 1, 1};
    float featherPixels = 0;
};

class DepthOfField : public ImageEffect {
public:
    static constexpr float FilmHeightMeters = 0.024f;

    float focusDistance = 10;
    float aperture = 5.6f;
    float focalLength = 50;
    DepthOfFieldKernel kernelSize = DepthOfFieldKernel::Medium;
    // The part of the picture that may blur, as fractions of it from the bottom left; the blur fades
    // in over `regionFeather` of the picture's height inside its edges (edges on the picture's own
    // border stay hard). The whole picture by default.
    Rect region{0, 0, 1, 1};
    float regionFeather = 0.04f;

    bool UsesCameraDepth() const override { return true; }
    void OnRenderImage(RenderTexture& source, RenderTexture* destination, RenderSystem& renderer) override;

    // The pass as this effect would draw it into a picture `pictureHeight` pixels high.
    DepthOfFieldPass BuildPass(int pictureHeight) const;

    // Signed blur radius in pixels of a point `distance` metres in front of the lens: negative nearer
    // than the focus, positive beyond it, 0 at the focus; not capped.
    static float CircleOfConfusionRadius(float distance, float focusDistance, float aperture, float focalLengthMm,
                                         int pictureHeight);
    // The radius far beyond the focus (the limit of the above), and the focus distance the lens law
    // can use (beyond the focal length).
    static float RadiusAtInfinity(float focusDistance, float aperture, float focalLengthMm, int pictureHeight);
    static float UsableFocusDistance(float focusDistance, float focalLengthMm);
    static float MaxBlurRadius(DepthOfFieldKernel kernel, int pictureHeight);
};

} // namespace vk
