#pragma once
// Anti-aliasing a software rasteriser can afford: on a camera's object, the camera's picture goes
// through one full-screen pass that finds contrast edges by their luminance and blends the pixels of
// their stair steps with the other side (RenderSystem::DrawEdgeSmoothing), instead of drawing every
// pixel several times as multisampling does. Runs after the effects that read the camera's depth.
#include "engine/render/ImageEffect.h"

namespace vk {

class EdgeSmoothing : public ImageEffect {
public:
    void OnRenderImage(RenderTexture& source, RenderTexture* destination, RenderSystem& renderer) override;
};

} // namespace vk
