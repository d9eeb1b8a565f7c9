/*
 * Turns a sprite or a raw texture into coloured quads in the rectangle's own space.
 * MeshInputsChanged compares the values the mesh depends on with those seen at the previous call,
 * and PopulateMesh appends quads to the mesh it is given without clearing it. Both work for an
 * image that has no sprite.
 */
#include "engine/ui/UiImage.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace vk {

void UiImage::SetSprite(std::shared_ptr<Sprite> value, ImageType imageType)
{
    sprite = std::move(value);
    type = imageType;
}

std::shared_ptr<Texture> UiImage::mainTexture() const { return sprite ? sprite->texture : nullptr; }

bool UiImage::MeshInputsChanged()
{
    Inputs now;
    now.type = type;
    now.preserveAspect = preserveAspect;
    // The raw pointers kept in built_ are only compared, never followed, so the sprite and texture
    // need not outlive them.
    if (const Sprite* s = sprite.get()) {
        now.sprite = s;
        now.texture = s->texture.get();
        if (now.texture) {
            now.textureWidth = now.texture->width();
            now.textureHeight = now.texture->height();
        }
        now.rect = s->rect;
        now.border = s->border;
        now.pixelsPerUnit = s->pixelsPerUnit;
    }
    const bool changed = !(now == built_);
    // The new values are stored at once, so a change is reported by one call only; a second call
    // straight after it returns false.
    built_ = now;
    return changed;
}

void UiImage::PopulateMesh(UiMesh& out) const
{
    const RectTransform* rt = rectTransform();
    if (!rt)
        return;
    Rect r = rt->rect();
    const Color c = drawColor();
    if (!sprite || !sprite->texture) {
        out.AddQuad(r, {0, 0, 1, 1}, c);
        return;
    }
    const float tw = float(sprite->texture->width()), th = float(sprite->texture->height());
    const Rect s = sprite->rect;
    // Pixels become fractions of the texture: a 32 by 64 sprite at (64, 0) in a 256 by 128 texture
    // gives {0.25, 0, 0.125, 0.5}.
    const Rect uv{s.x / tw, s.y / th, s.width / tw, s.height / th};
    if (type == ImageType::Simple || sprite->border == Vec4(0)) {
        if (preserveAspect && s.width > 0 && s.height > 0 && r.width > 0 && r.height > 0) {
            const float aspect = s.width / s.height;
            // The longer side is cut and the pivot shares out the spare room. A square sprite in a
            // 200 by 100 rectangle gets width 100, and pivot.x 0.5 moves it right by 50.
            if (r.width / r.height > aspect) {
                const float w = r.height * aspect;
                r.x += (r.width - w) * rt->pivot.x;
                r.width = w;
            } else {
                const float h = r.width / aspect;
                r.y += (r.height - h) * rt->pivot.y;
                r.height = h;
            }
        }
        out.AddQuad(r, uv, c);
        return;
    }
    // Nine slices: the border keeps its size (in canvas units) and shrinks evenly when the rectangle
    // is smaller than the two borders together.
    const float unit = ReferencePixelsPerUnit / std::max(1e-3f, sprite->pixelsPerUnit);
    float left = sprite->border.x * unit, bottom = sprite->border.y * unit;
    float right = sprite->border.z * unit, top = sprite->border.w * unit;
    // Borders of 30 and 30 in a width of 40 are scaled by 40/60 to 20 each, which leaves the
    // middle column no width.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.x, r.x + left, r.x + r.width - right, r.x + r.width};
    const float ys[4] = {r.y, r.y + bottom, r.y + r.height - top, r.y + r.height};
    // Texture cuts use the unscaled border pixels, so a shrunken border still shows all of its
    // artwork.
    const float us[4] = {uv.x, uv.x + sprite->border.x / tw, uv.x + uv.width - sprite->border.z / tw, uv.x + uv.width};
    const float vs[4] = {uv.y, uv.y + sprite->border.y / th, uv.y + uv.height - sprite->border.w / th, uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0)
                continue;
            out.AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                        {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
        }
}

bool UiRawImage::MeshInputsChanged()
{
    const bool changed = uvRect != builtUv_;
    builtUv_ = uvRect;
    return changed;
}

void UiRawImage::PopulateMesh(UiMesh& out) const
{
    if (const RectTransform* rt = rectTransform())
        out.AddQuad(rt->rect(), uvRect, drawColor());
}

} // namespace vk
