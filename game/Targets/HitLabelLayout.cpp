#include "Targets/HitLabelLayout.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velkaro {

namespace {

// A number this much further from its hole than at its usual spot is not read as belonging to it
// without a line.
constexpr float LeaderThreshold = 0.004f;

float BoxBoxArea(const HitLabelLayout::Box& a, const HitLabelLayout::Box& b)
{
    const vk::Vec2 d = glm::abs(a.centre - b.centre);
    const float w = a.halfSize.x + b.halfSize.x - d.x, h = a.halfSize.y + b.halfSize.y - d.y;
    return w > 0 && h > 0 ? w * h : 0;
}

// Distance from the point to the box (0 inside).
float DistanceToBox(vk::Vec2 p, const HitLabelLayout::Box& box)
{
    const vk::Vec2 d = glm::max(glm::abs(p - box.centre) - box.halfSize, vk::Vec2(0));
    return glm::length(d);
}

} // namespace

float HitLabelLayout::Overlap(const Box& box, const std::vector<Box>& labels, const std::vector<Disc>& holes)
{
    const Box grown{box.centre, box.halfSize + vk::Vec2(Gap)};
    float area = 0;
    for (const Box& other : labels)
        area += BoxBoxArea(grown, other);
    for (const Disc& disc : holes) {
        if (DistanceToBox(disc.centre, grown) >= disc.radius)
            continue;
        // Measured against the square of the disc's area; a graze still counts for something.
        const float side = disc.radius * std::sqrt(vk::math::Pi);
        area += std::max(BoxBoxArea(grown, Box{disc.centre, vk::Vec2(side / 2)}), 1e-8f);
    }
    return area;
}

HitLabelLayout::Placement HitLabelLayout::Place(vk::Vec2 hole, float holeRadius, vk::Vec2 preferred, vk::Vec2 halfSize,
                                                const std::vector<Box>& labels, const std::vector<Disc>& holes)
{
    const vk::Vec2 offset = preferred - hole;
    const float distance = glm::length(offset);
    const vk::Vec2 outward = distance > 1e-6f ? offset / distance : vk::Vec2(0, 1);
    const float base = std::max(distance, holeRadius + std::max(halfSize.x, halfSize.y));
    // Rings of spots around the hole, nearest first; on each ring the spots nearest the usual direction
    // first, alternating sides.
    constexpr std::array<float, 8> Rings{1, 1.4f, 1.9f, 2.5f, 3.2f, 4, 5, 6.5f};
    constexpr std::array<float, 12> Turns{0, 30, -30, 60, -60, 90, -90, 120, -120, 150, -150, 180};
    Placement best{preferred, false};
    float bestOverlap = Overlap({preferred, halfSize}, labels, holes);
    if (bestOverlap <= 0)
        return best;
    for (size_t ring = 0; ring < Rings.size() && bestOverlap > 0; ++ring)
        for (size_t turn = 0; turn < Turns.size() && bestOverlap > 0; ++turn) {
            if (ring == 0 && turn == 0)
                continue; // the usual spot, tried above
            const float a = Turns[turn] * vk::math::Deg2Rad;
            const vk::Vec2 direction{outward.x * std::cos(a) - outward.y * std::sin(a),
                                     outward.x * std::sin(a) + outward.y * std::cos(a)};
            const Box candidate{hole + direction * (ring == 0 ? distance : base * Rings[ring]), halfSize};
            const float overlap = Overlap(candidate, labels, holes);
            if (overlap < bestOverlap) {
                best.centre = candidate.centre;
                bestOverlap = overlap;
            }
        }
    best.needsLeader =
        DistanceToBox(hole, {best.centre, halfSize}) > DistanceToBox(hole, {preferred, halfSize}) + LeaderThreshold;
    return best;
}

void HitLabelLayout::LeaderEnds(vk::Vec2 hole, float holeRadius, const Box& label, vk::Vec2& start, vk::Vec2& end)
{
    const vk::Vec2 d = label.centre - hole;
    const float length = glm::length(d);
    const vk::Vec2 direction = length > 1e-6f ? d / length : vk::Vec2(0, 1);
    start = hole + direction * holeRadius;
    // Where the line from the hole enters the box: the smaller of the two slab distances from its centre.
    const float tx = std::abs(direction.x) > 1e-6f ? label.halfSize.x / std::abs(direction.x) : 1e30f;
    const float ty = std::abs(direction.y) > 1e-6f ? label.halfSize.y / std::abs(direction.y) : 1e30f;
    end = label.centre - direction * std::min(tx, ty);
    if (glm::dot(end - start, direction) < 0)
        end = start;
}

} // namespace velkaro
