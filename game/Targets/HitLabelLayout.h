#pragma once
// Where a hole's number goes on the paper so that the numbers of a tight group stay readable: at its
// usual spot beside the hole when that is free, otherwise at the nearest free spot around the hole,
// further out step by step, where a leader line joins it to its hole. "Free" means clear of the other
// numbers and of every hole (a number over a hole hides the hole it is meant to explain).
//
// Pure geometry on the paper's face, in metres; Target places the numbers with it as holes are made.
#include "engine/core/Math.h"

#include <vector>

namespace velkaro {

class HitLabelLayout {
public:
    struct Box {
        vk::Vec2 centre, halfSize;
    };
    struct Disc {
        vk::Vec2 centre;
        float radius = 0;
    };
    struct Placement {
        vk::Vec2 centre;
        bool needsLeader = false; // moved away from its usual spot: join it to the hole with a line
    };

    // Space kept between a number and its neighbours.
    static constexpr float Gap = 0.0015f;

    // `preferred` is the usual spot of a number of `halfSize` for the hole at `hole` (radius
    // `holeRadius`, also listed among `holes`). When no spot is free, the one that overlaps least.
    static Placement Place(vk::Vec2 hole, float holeRadius, vk::Vec2 preferred, vk::Vec2 halfSize,
                           const std::vector<Box>& labels, const std::vector<Disc>& holes);
    // How much of the box (grown by Gap) lies over the other boxes and discs, as an area in m².
    static float Overlap(const Box& box, const std::vector<Box>& labels, const std::vector<Disc>& holes);
    // The leader line from the hole's rim to the edge of the number's box: start and end.
    static void LeaderEnds(vk::Vec2 hole, float holeRadius, const Box& label, vk::Vec2& start, vk::Vec2& end);
};

} // namespace velkaro
