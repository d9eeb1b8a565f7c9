#pragma once
// A picture for UI images: a region of a texture with nine-slice borders (pixels kept unstretched at
// each edge), a pivot and its pixels per unit (100 draws one texture pixel per canvas unit). Shared
// (std::shared_ptr) between images and caches.
#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

namespace vk {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;                  // pixels within the texture
    Vec4 border{0, 0, 0, 0};    // left, bottom, right, top, pixels
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture, Vec4 border = {0, 0, 0, 0},
                                               float pixelsPerUnit = 100);
    // A white square texture of side `size` whose corners are quarter circles of `radius` pixels,
    // centred `radius` in from the outermost pixel centres (pixels outside are transparent, all others
    // opaque), clamped, with `border` pixels of nine-slice border on every side.
    static std::shared_ptr<Sprite> CreateRoundedRect(int size, float radius, float border, std::string name);
};

} // namespace vk
