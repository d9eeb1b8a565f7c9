#pragma once
// Vertex lists a UI graphic fills in its own rectangle's space; the canvas moves them to the screen.
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace vk {

struct UiMesh {
    std::vector<Vec2> positions;
    std::vector<Vec2> uvs;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;

    void Clear()
    {
        positions.clear();
        uvs.clear();
        colors.clear();
        indices.clear();
    }
    // Corners and texture coordinates given as rectangles (lower left + size).
    void AddQuad(Rect area, Rect uv, Color color)
    {
        const auto base = static_cast<std::uint32_t>(positions.size());
        positions.insert(positions.end(), {{area.x, area.y}, {area.x, area.y + area.height},
                                           {area.x + area.width, area.y + area.height}, {area.x + area.width, area.y}});
        uvs.insert(uvs.end(), {{uv.x, uv.y}, {uv.x, uv.y + uv.height}, {uv.x + uv.width, uv.y + uv.height}, {uv.x + uv.width, uv.y}});
        colors.insert(colors.end(), 4, color);
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
};

} // namespace vk
