/*
 * Builds sprites, either around a whole existing texture or from a rounded square drawn pixel by
 * pixel into a new one, which is then wrapped by the first path.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace vk {

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture, Vec4 border, float pixelsPerUnit)
{
    auto sprite = std::make_shared<Sprite>();
    // Without a texture the sprite is still created, with an empty name and the default rect. Name
    // and size must be read before the pointer is moved away below.
    if (texture) {
        sprite->name = texture->name();
        sprite->rect = {0, 0, float(texture->width()), float(texture->height())};
    }
    sprite->texture = std::move(texture);
    sprite->border = border;
    sprite->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::CreateRoundedRect(int size, float radius, float border, std::string name)
{
    size = std::max(1, size);
    radius = std::clamp(radius, 0.0f, size * 0.5f);
    auto texture = std::make_shared<Texture2D>(size, size);
    texture->SetName(name);
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->filterMode = FilterMode::Bilinear;
    const float lo = radius, hi = float(size - 1) - radius;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centres are at whole coordinates, as the corner centres are given.
            const float px = float(x), py = float(y);
            // The nearest point of the inner square is the corner centre near a corner and lies
            // straight across along an edge. With size 8 and radius 3 the square runs from 3 to 4:
            // pixel (0, 0) is 4.24 away and transparent, (1, 1) is 2.83 away and opaque.
            const float cx = std::clamp(px, lo, hi), cy = std::clamp(py, lo, hi);
            // The comparison includes equality because the outermost pixels of the straight edges
            // lie exactly `radius` away.
            const bool inside = std::hypot(px - cx, py - cy) <= radius;
            // Outside pixels stay white with zero alpha, so bilinear filtering does not darken the
            // rim.
            texture->SetPixel(x, y, inside ? Color::White() : Color{1, 1, 1, 0});
        }
    texture->Apply(false);
    auto sprite = FromTexture(std::move(texture), Vec4(border), 100);
    sprite->name = std::move(name);
    return sprite;
}

} // namespace vk
