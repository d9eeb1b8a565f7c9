#pragma once
// A post effect on a camera's object: when a camera has enabled image effects, it draws into a
// temporary texture and each effect, in component order, turns its source into its destination
// (the next effect's source, or at the end the camera's target; none means the screen), typically
// with RenderSystem::Blit. An effect that writes nothing leaves its destination as it was.
#include "engine/core/Component.h"

namespace vk {

class RenderSystem;
class RenderTexture;

class ImageEffect : public Component {
public:
    virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination, RenderSystem& renderer) = 0;
    // Effects that read the camera's depth (kept with the picture the camera drew) run before all
    // others, since only that picture matches the depth; among themselves in component order.
    virtual bool UsesCameraDepth() const { return false; }
    bool WantsUpdate() const override { return false; }
};

} // namespace vk
