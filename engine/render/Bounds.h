#pragma once
// Axis-aligned box by centre and half-extents, as meshes and renderers report their extent.
#include "engine/core/Math.h"

#include <algorithm>

namespace vk {

struct Bounds {
    Vec3 center{0, 0, 0};
    Vec3 extents{0, 0, 0};

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }

    void Encapsulate(Vec3 point) { *this = FromMinMax(glm::min(min(), point), glm::max(max(), point)); }
    void Encapsulate(const Bounds& other)
    {
        *this = FromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
    }
    bool Contains(Vec3 p) const
    {
        const Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
    }
    // The axis-aligned box around this box carried through an affine matrix.
    Bounds Transformed(const Mat4& m) const
    {
        const Vec3 c = Vec3(m * Vec4(center, 1.0f));
        Vec3 e{0, 0, 0};
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row)
                e[row] += std::abs(m[col][row]) * extents[col];
        return {c, e};
    }
    bool operator==(const Bounds&) const = default;
};

} // namespace vk
