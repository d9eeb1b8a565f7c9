#pragma once
// The drawing system of a scene: installed by whoever owns the engine (the null back end by default,
// the GLES back end when a window or an offscreen context exists) and run by the scene once per frame
// after LateUpdate (SceneSystem::Render).
//
// Each frame: cameras that are enabled and active, in order of depth (then creation); for each, the
// renderers on its culling mask whose bounds meet its view volume, split by render queue into opaque
// (queue <= 2500: by queue, sorting order, then front to back) and transparent (by queue, sorting
// order, then back to front) lists, each item with the lights that reach its layer. The back end
// draws those lists; the lists of the last frame stay readable (lastFrames) for tests and tools.
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenOverlay.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vk {

class Camera;
class ImageEffect;
class Light;
class Material;
class Mesh;
class Renderer;
class RenderTexture;

struct DrawItem {
    Renderer* renderer = nullptr;
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    Mat4 model{1.0f};
    float depth = 0; // distance of the bounds' centre in front of the camera
    int queue = 0;
    int sortingOrder = 0;
    int layer = 0;
    std::array<std::uint8_t, 8> lights{}; // indices into CameraFrame::lights
    int lightCount = 0;
    int sequence = 0; // position in collection order: equal keys keep it when the lists are sorted
};

struct CameraFrame {
    Camera* camera = nullptr;
    RenderTexture* target = nullptr; // none: the screen
    Rect viewport;                   // pixels within the target
    Mat4 view{1.0f}, projection{1.0f};
    Vec3 position{0, 0, 0};
    std::vector<DrawItem> opaque, transparent;
    std::vector<Light*> lights;
    bool keepDepth = false; // the target keeps a readable depth picture (an effect reads it)
    // Materials to get ready (RenderSystem::WarmUp): drawn before the lists, with no pixel written.
    std::vector<DrawItem> warmUp;
    // Whether the back end drew it this frame: not when its target kept the last picture
    // (Camera::redrawOnlyWhenChanged).
    bool drawn = true;
};

struct DepthOfFieldPass;

class RenderSystem : public SceneSystem {
public:
    ~RenderSystem() override;

    RenderSettings settings;

    void Render(Scene& scene) final;

    // Pixels of a render texture, or of the screen for none, as last drawn. Absent when the back end
    // cannot read them.
    virtual std::optional<Image> ReadPixels(const RenderTexture* target) = 0;
    // Full-target copy of source into destination (none: the screen), sampling source at
    // uv * scale + offset; scale (-1, -1) with offset (1, 1) turns the picture by 180 degrees.
    virtual void Blit(const RenderTexture& source, RenderTexture* destination, Vec2 scale = {1, 1},
                      Vec2 offset = {0, 0}) = 0;
    virtual const char* backendName() const = 0;
    // Depth of field from source's kept depth into destination (none: the screen). Back ends without
    // the pass copy the picture unchanged and say so in SupportsDepthOfField.
    virtual void DrawDepthOfField(const RenderTexture& source, RenderTexture* destination, const DepthOfFieldPass& pass);
    virtual bool SupportsDepthOfField() const { return false; }
    // Source into destination (none: the screen) with its contrast edges smoothed (EdgeSmoothing);
    // back ends without the pass copy the picture unchanged.
    virtual void DrawEdgeSmoothing(const RenderTexture& source, RenderTexture* destination);

    // A render texture for the rest of this frame (image effect chains); reused across frames.
    RenderTexture& GetTemporary(int width, int height, int antiAliasing = 1);

    const std::vector<CameraFrame>& lastFrames() const { return frames_; }
    // The screen overlays' draws of the last frame, in drawing order.
    const std::vector<OverlayDraw>& lastOverlay() const { return overlay_; }
    std::uint64_t framesRendered() const { return framesRendered_; }

    // The draw lists one camera would draw now (what Render builds for it).
    void BuildCameraFrame(Scene& scene, Camera& camera, CameraFrame& out);

    // The next frame draws the material once without writing a pixel, in each camera whose culling
    // mask takes the layer, with the lights that reach that layer: whatever its first real draw would
    // make ready then is ready before (a software rasteriser compiles each program and state at its
    // first draw, tens of milliseconds each; textures upload at their first use).
    void WarmUp(std::shared_ptr<const Material> material, int layer);

protected:
    // Off while a back end draws other than the scene looks (a measuring mode): pictures kept by
    // redrawOnlyWhenChanged cameras stay kept, and what such a camera draws meanwhile is drawn again
    // when the mode ends.
    void KeepDrawnPictures(bool keep) { keepDrawnPictures_ = keep; }
    // Size of the screen this frame (the engine's input screen), and whether to clear it to black
    // first (not when the first camera drawing into it writes all of it anyway).
    virtual void BeginDraw(int screenWidth, int screenHeight, bool clearScreen) = 0;
    virtual void DrawCamera(const CameraFrame& frame) = 0;
    // The screen overlays, after all cameras, into the screen (what a null target means).
    virtual void DrawOverlay(const std::vector<OverlayDraw>&, int /*screenWidth*/, int /*screenHeight*/) {}
    virtual void EndDraw() {}

private:
    void Collect(Scene& scene);
    // The camera's enabled effects in drawing order: those reading its depth first, each group in
    // component order.
    void CollectEffects(const Camera& camera, std::vector<ImageEffect*>& out);
    // Whether the screen keeps pixels or depth from the last frame unless cleared; `cameras` in drawing order.
    bool ScreenNeedsClear(const std::vector<Camera*>& cameras, int screenWidth, int screenHeight);
    // What a frame would draw, as one number (Camera::redrawOnlyWhenChanged); 0: it must be drawn.
    std::uint64_t PictureSignature(const CameraFrame& frame) const;
    // Whether the frame's target still holds what the frame would draw (and so is not drawn).
    bool KeepsPicture(const CameraFrame& frame);

    // Every list below is refilled each frame and keeps its storage, so a steady frame allocates nothing.
    std::vector<CameraFrame> frames_;
    std::unordered_map<const Camera*, std::uint64_t> keptPictures_; // signature of what each target holds
    bool keepDrawnPictures_ = true;
    std::vector<OverlayDraw> overlay_;
    std::vector<Renderer*> renderers_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<ImageEffect*> effects_, cameraEffects_; // in drawing order; all on the camera
    std::vector<ScreenOverlay*> overlays_;
    std::vector<std::pair<float, int>> lightCandidates_;
    struct WarmUpRequest {
        std::shared_ptr<const Material> material;
        int layer = 0;
    };
    std::vector<WarmUpRequest> warmUps_;
    std::shared_ptr<Mesh> warmUpMesh_; // one small triangle
    void AddWarmUps(const Camera& camera, CameraFrame& frame);
    struct Temporary {
        std::shared_ptr<RenderTexture> texture;
        bool inUse = false;
    };
    std::vector<Temporary> temporaries_;
    std::uint64_t framesRendered_ = 0;
};

} // namespace vk
