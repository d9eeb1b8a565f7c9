#pragma once
// The OpenGL ES 3.0 back end (GLSL 300 es): forward lighting with up to eight lights per object, no
// shadows; opaque then transparent lists as the render system sorts them; render-to-texture with
// multisampling resolved after each camera (on a software rasteriser, edge smoothing in its place); lazy upload of meshes and textures when their version
// changes; depth of field from the depth each camera target keeps (a framebuffer copy, two steps at
// an eighth of the width and height, one blended full-screen step); edge smoothing in one full-screen
// step. Needs a current GLES 3 context
// (GlesWindow) for its whole life; GPU copies of meshes and textures that outlive it are simply
// dropped, not deleted on a dead context.
#include "engine/render/RenderSystem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vk {

class GlesRenderSystem final : public RenderSystem {
public:
    // None, with the reason in *error (shader build log, missing context), when it cannot run.
    static std::unique_ptr<GlesRenderSystem> Create(std::string* error = nullptr);
    ~GlesRenderSystem() override;

    std::optional<Image> ReadPixels(const RenderTexture* target) override;
    void Blit(const RenderTexture& source, RenderTexture* destination, Vec2 scale, Vec2 offset) override;
    void DrawDepthOfField(const RenderTexture& source, RenderTexture* destination, const DepthOfFieldPass& pass) override;
    bool SupportsDepthOfField() const override;
    void DrawEdgeSmoothing(const RenderTexture& source, RenderTexture* destination) override;
    const char* backendName() const override { return "gles3"; }
    // Draws what would go to the screen into a texture of this size instead (screenshots, benchmarks:
    // no window pixels, so nothing depends on a display or on the window being visible).
    void RenderScreenOffscreen(int width, int height, int antiAliasing = 1);
    // The window's drawable is `windowWidth` x `windowHeight` and the screen the game draws is `area` of
    // it (pixels, origin bottom left; PortraitArea). When the area is not the whole window, frames are
    // drawn into a picture of the area's size and copied into place, the rest of the window dark; a
    // window the area fills is drawn into directly. Call before each frame (cheap when nothing changed).
    void PlaceScreenInWindow(int windowWidth, int windowHeight, Rect area);
    // Blocks until the GPU has finished everything issued so far (timing, benchmarks).
    void WaitForGpu();

    // What the last frame drew, every pass counted (cameras, overlays, copies, depth of field).
    struct DrawCounts {
        int draws = 0;
        std::int64_t triangles = 0;
    };
    const DrawCounts& lastDrawCounts() const;
    // Draws every mesh and overlay with one trivial program (flat colour: nothing sampled, lit or
    // interpolated) instead of its material's, with the same draws, triangles and states: the floor
    // a frame's cost is read against in benchmarks. Copies and depth of field are drawn as always.
    void SetTrivialShading(bool on);
    // Whether images asked to multisample (other than the offscreen screen) are drawn with one sample
    // and smoothed along their edges when resolved instead: the default on a software rasteriser,
    // where every sample is drawn. An image is remade at its next use after a change. Stays off
    // when the smoothing program did not build.
    void SetSmoothingInsteadOfMultisampling(bool on);
    bool smoothsInsteadOfMultisampling() const;

    struct Impl;

protected:
    void BeginDraw(int screenWidth, int screenHeight, bool clearScreen) override;
    void DrawCamera(const CameraFrame& frame) override;
    void DrawOverlay(const std::vector<OverlayDraw>& draws, int screenWidth, int screenHeight) override;
    void EndDraw() override;

private:
    GlesRenderSystem();
    std::unique_ptr<Impl> impl_;
};

} // namespace vk
