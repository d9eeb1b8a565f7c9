/*
 * Hands the camera's picture to the renderer's edge smoothing pass, keeping no state.
 */
#include "engine/render/EdgeSmoothing.h"

#include "engine/render/RenderSystem.h"

namespace vk {

void EdgeSmoothing::OnRenderImage(RenderTexture& source, RenderTexture* destination, RenderSystem& renderer)
{
    renderer.DrawEdgeSmoothing(source, destination);
}

} // namespace vk
