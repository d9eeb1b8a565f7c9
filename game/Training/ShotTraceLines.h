#pragma once
// Draws each shot's aim trace on the target face, ending at its hole (or, for a dry-fire press, at a
// cross where the sights were at the break): the last second before the break,
// the last 0.2 s before it and the recoil after it, each in its own colour, over the paper but under the
// hole numbers. The lines live under "ShotTraces" on the face and are rebuilt on each call.
#include "Training/ShotRecord.h"
#include "engine/core/Math.h"

#include <vector>

namespace vk {
class SceneObject;
}

namespace velkaro::ShotTraceLines {

inline constexpr float LateWindowSeconds = 0.2f;
// The approach is drawn from where it last came within this distance of the break, the recoil until it
// leaves the follow-through radius around the hole.
inline constexpr float ApproachMeters = 0.08f;
inline constexpr float FollowThroughMeters = 0.06f;
inline const vk::Color EarlyColour{0.1f, 0.75f, 0.3f, 1};
inline const vk::Color LateColour{1, 0.8f, 0.05f, 1};
inline const vk::Color AfterColour{0.95f, 0.15f, 0.2f, 1};
// A dry-fire press leaves no hole: a small cross marks where the sights were as the hammer fell.
inline const vk::Color BreakMarkColour{0.1f, 0.55f, 1, 1};
inline constexpr float BreakMarkMeters = 0.012f;

// The three parts of one trace as face points, shifted so that the break lies on the hole when the shot
// made one. Neighbouring parts share their joining point, so the path is drawn unbroken.
struct Parts {
    std::vector<vk::Vec2> early, late, after;
};
Parts SplitTrace(const ShotRecord& shot);

// Returns the "ShotTraces" node (none without a face).
vk::SceneObject* Build(vk::SceneObject* face, const std::vector<ShotRecord>& shots);

} // namespace velkaro::ShotTraceLines
