#pragma once
// Shows the finished gameplay picture turned by 180 degrees when the phone is held the other way up
// (the inverted gameplay orientation). Sits on the main camera as its last image effect; the touch
// code mirrors positions to match. Active only while inverted, so the normal picture costs nothing.
#include "engine/render/ImageEffect.h"

namespace velkaro {

class GameplayPresentationFlip : public vk::ImageEffect {
public:
    bool inverted = false;

    // inverted = shouldInvert; the component is enabled exactly when inverted.
    void Configure(bool shouldInvert);
    void OnRenderImage(vk::RenderTexture& source, vk::RenderTexture* destination, vk::RenderSystem& renderer) override;
};

} // namespace velkaro
