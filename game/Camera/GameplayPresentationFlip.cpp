/*
 * Ties the component's enabled state to the inverted flag and copies the finished picture across,
 * mirrored or plain.
 */
#include "Camera/GameplayPresentationFlip.h"

#include "engine/render/RenderSystem.h"

namespace velkaro {

void GameplayPresentationFlip::Configure(bool shouldInvert)
{
    inverted = shouldInvert;
    SetEnabled(inverted);
}

void GameplayPresentationFlip::OnRenderImage(vk::RenderTexture& source, vk::RenderTexture* destination,
                                             vk::RenderSystem& renderer)
{
    // Scale -1 with offset 1 turns a coordinate u into 1 - u, so 0.25 reads from 0.75.
    if (inverted)
        renderer.Blit(source, destination, {-1, -1}, {1, 1}); // both axes mirrored: turned by 180 degrees
    else
        renderer.Blit(source, destination);
}

} // namespace velkaro
