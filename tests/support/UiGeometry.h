#pragma once
// Where user-interface pieces end up on the canvas, for tests that check that texts, buttons and
// pictures do not run into each other: an element's rectangle and the area a text's letters cover, both in
// the canvas's world space.
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <ostream>

namespace vk::test {

inline Rect WorldRect(const RectTransform& rect)
{
    const auto corners = rect.GetWorldCorners();
    const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
    const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    return {x0, y0, x1 - x0, y1 - y0};
}

// The union of the laid-out glyph boxes (empty at the element's corner when nothing is drawn). Assumes an
// unrotated element, as the canvases' own elements are.
inline Rect InkRect(const Text& text)
{
    const auto* rect = text.gameObject()->GetComponent<RectTransform>();
    const Vec3 corner = rect->GetWorldCorners()[0];
    const Rect world = WorldRect(*rect);
    const float scale = rect->rect().width > 0 ? world.width / rect->rect().width : 1;
    const TextLayoutResult layout = text.Layout();
    if (layout.glyphs.empty())
        return {corner.x, corner.y, 0, 0};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const LaidOutGlyph& g : layout.glyphs) {
        x0 = std::min(x0, g.box.x);
        y0 = std::min(y0, g.box.y);
        x1 = std::max(x1, g.box.x + g.box.width);
        y1 = std::max(y1, g.box.y + g.box.height);
    }
    // Glyph boxes are in the element's own space, whose origin is its pivot.
    const Rect local = rect->rect();
    return {corner.x + (x0 - local.x) * scale, corner.y + (y0 - local.y) * scale, (x1 - x0) * scale, (y1 - y0) * scale};
}

inline bool Overlaps(const Rect& a, const Rect& b)
{
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

inline bool Inside(const Rect& inner, const Rect& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

} // namespace vk::test

namespace vk {
inline std::ostream& operator<<(std::ostream& out, const Rect& r)
{
    return out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
}
} // namespace vk
