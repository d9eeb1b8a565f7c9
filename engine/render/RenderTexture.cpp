/*
 * Keeps a render texture's size and sample count within usable limits, calling Touch when a setter
 * changes them.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace vk {

RenderTexture::RenderTexture(int width, int height, int depthBits, int antiAliasing)
    : Texture(std::max(1, width), std::max(1, height)), depthBits_(std::max(0, depthBits))
{
    wrapMode = TextureWrapMode::Clamp;
    SetAntiAliasing(antiAliasing);
}

void RenderTexture::SetAntiAliasing(int samples)
{
    int s = 1;
    // Doubles while the result still fits: 5 gives 4, 20 gives 8, and zero or less stays 1.
    while (s * 2 <= std::min(samples, 8))
        s *= 2;
    if (s != antiAliasing_) {
        antiAliasing_ = s;
        Touch();
    }
}

void RenderTexture::Resize(int width, int height)
{
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    Touch();
}

} // namespace vk
