#include "engine/render/NullRenderSystem.h"

#include "engine/platform/Engine.h"
#include "engine/render/RenderTexture.h"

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
        Engine* engine = Engine::Current();
        out.width = screenWidth_ ? screenWidth_ : (engine ? engine->input().screenWidth() : 1);
        out.height = screenHeight_ ? screenHeight_ : (engine ? engine->input().screenHeight() : 1);
    }
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    return out;
}

void NullRenderSystem::Blit(const RenderTexture& source, RenderTexture* destination, Vec2 scale, Vec2 offset)
{
    ++blitCount_;
    lastBlit_ = {&source, destination, scale, offset};
}

void NullRenderSystem::DrawDepthOfField(const RenderTexture&, RenderTexture*, const DepthOfFieldPass& pass)
{
    ++depthOfFieldCount_;
    lastDepthOfField_ = pass;
}

} // namespace vk
