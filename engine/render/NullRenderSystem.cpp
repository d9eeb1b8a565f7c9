/*
 * Remembers the size given to BeginDraw so that ReadPixels can answer for the screen with a zeroed
 * picture, and records blits and depth-of-field passes instead of running them.
 */
#include "engine/render/NullRenderSystem.h"

#include "engine/render/RenderTexture.h"

#include <algorithm>

namespace vk {

void NullRenderSystem::BeginDraw(int screenWidth, int screenHeight, bool)
{
    screenWidth_ = screenWidth;
    screenHeight_ = screenHeight;
}

std::optional<Image> NullRenderSystem::ReadPixels(const RenderTexture* target)
{
    Image out;
    if (target) {
        out.width = target->width();
        out.height = target->height();
    } else {
        out.width = std::max(1, screenWidth_);
        out.height = std::max(1, screenHeight_);
    }
    // Widening before multiplying keeps a large picture's byte count from overflowing int.
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    return out;
}

void NullRenderSystem::Blit(const RenderTexture& source, RenderTexture* destination, Vec2 scale, Vec2 offset)
{
    ++blitCount_;
    // Only the addresses are kept, so both textures must outlive whoever follows the pointers in
    // lastBlit().
    lastBlit_ = {&source, destination, scale, offset};
}

void NullRenderSystem::DrawDepthOfField(const RenderTexture&, RenderTexture*, const DepthOfFieldPass& pass)
{
    ++depthOfFieldCount_;
    lastDepthOfField_ = pass;
}

} // namespace vk
