#pragma once
// The render system without a GPU: it builds every camera's draw lists exactly as the drawing back end
// does (so tests see culling, sorting and lighting choices) and draws nothing. Read-backs give a
// transparent black picture of the right size (the screen's: as the last frame drew it, 1 x 1 before the
// first); blits and depth-of-field passes are counted and the
// last one of each is kept (a depth-of-field pass draws nothing and is not counted as a blit).
#include "engine/render/DepthOfField.h"
#include "engine/render/RenderSystem.h"

namespace vk {

class NullRenderSystem final : public RenderSystem {
public:
    struct BlitCall {
        const RenderTexture* source = nullptr;
        const RenderTexture* destination = nullptr;
        Vec2 scale{1, 1}, offset{0, 0};
    };

    std::optional<Image> ReadPixels(const RenderTexture* target) override;
    void Blit(const RenderTexture& source, RenderTexture* destination, Vec2 scale, Vec2 offset) override;
    void DrawDepthOfField(const RenderTexture& source, RenderTexture* destination, const DepthOfFieldPass& pass) override;
    bool SupportsDepthOfField() const override { return true; }
    const char* backendName() const override { return "null"; }

    int blitCount() const { return blitCount_; }
    const BlitCall& lastBlit() const { return lastBlit_; }
    int depthOfFieldCount() const { return depthOfFieldCount_; }
    const DepthOfFieldPass& lastDepthOfField() const { return lastDepthOfField_; }

protected:
    void BeginDraw(int screenWidth, int screenHeight, bool clearScreen) override;
    void DrawCamera(const CameraFrame&) override {}

private:
    int screenWidth_ = 0, screenHeight_ = 0;
    int blitCount_ = 0;
    BlitCall lastBlit_;
    int depthOfFieldCount_ = 0;
    DepthOfFieldPass lastDepthOfField_;
};

} // namespace vk
