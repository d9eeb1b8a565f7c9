#pragma once
// A texture a camera draws into (a render-to-image target), with a depth buffer and optional
// multisampling. Its pixels live on the GPU; read them back through RenderSystem::ReadPixels.
// The null back end keeps only the settings.
#include "engine/render/Texture.h"

namespace vk {

class RenderTexture : public Texture {
public:
    // Sizes below 1 become 1; antiAliasing is the sample count (1, 2, 4 or 8; others round down).
    RenderTexture(int width, int height, int depthBits = 24, int antiAliasing = 1);

    int depth() const { return depthBits_; }
    int antiAliasing() const { return antiAliasing_; }
    void SetAntiAliasing(int samples);
    bool useMipMap = false;
    // Changing the size keeps the settings and drops the content.
    void Resize(int width, int height);

private:
    int depthBits_;
    int antiAliasing_ = 1;
};

} // namespace vk
