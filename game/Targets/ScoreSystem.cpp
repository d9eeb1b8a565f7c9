/*
 * Adds up a round's points and keeps track of its widest pair of hits. RegisterHit stores a hit
 * and ExtendGroup compares it with the earlier ones, so the list and the cached pair must change
 * together; ResetScore clears both.
 */
#include "Targets/ScoreSystem.h"

#include "engine/core/Format.h"

#include <cmath>

namespace velkaro {

namespace {
constexpr float InchesPerMeter = 39.3701f;
}

std::string ScoreSystem::DisplayScore() const
{
    if (XCount <= 0)
        return vk::Format("{0}", Score);
    return vk::Format("{0} ({1}X)", Score, XCount);
}

std::string ScoreSystem::DisplayGroup() const
{
    if (hasOffTargetShot)
        return "-";
    return vk::Format("{0:0.0}", GroupInches);
}

void ScoreSystem::AddScore(int delta, bool isX)
{
    Score += delta;
    if (isX)
        XCount += 1;
}

void ScoreSystem::RegisterHit(vk::Vec2 scaled, vk::Vec2 local)
{
    hitPositions.push_back({scaled, local});
    ExtendGroup();
}

void ScoreSystem::RegisterOffTargetShot()
{
    // This flag is what lasts: a later hit sets the endpoints again, yet HasGroup stays false
    // until ResetScore.
    hasOffTargetShot = true;
    hasGroupEndpoints = false;
}

void ScoreSystem::ResetScore()
{
    Score = 0;
    XCount = 0;
    GroupInches = 0;
    hitPositions.clear();
    groupLocalA = groupLocalB = vk::Vec2(0, 0);
    hasGroupEndpoints = false;
    hasOffTargetShot = false;
    // Below the square of a real distance, so even two hits in the same spot, at 0, become the
    // first pair.
    groupSquared_ = -1;
    groupI_ = 0;
    groupJ_ = 1;
}

bool ScoreSystem::TryGetGroupEndpoints(vk::Vec2& a, vk::Vec2& b) const
{
    if (!HasGroup()) {
        a = b = vk::Vec2(0, 0);
        return false;
    }
    a = groupLocalA;
    b = groupLocalB;
    return true;
}

void ScoreSystem::ExtendGroup()
{
    const size_t newest = hitPositions.size() - 1;
    if (hitPositions.size() < 2) {
        GroupInches = 0;
        hasGroupEndpoints = false;
        return;
    }
    // Of equally wide pairs the one with the earliest first hit is kept, as a scan over all pairs
    // in order would.
    const vk::Vec2 latest = hitPositions[newest].scaled;
    for (size_t i = 0; i < newest; ++i) {
        const vk::Vec2 d = latest - hitPositions[i].scaled;
        const float squared = d.x * d.x + d.y * d.y;
        if (squared > groupSquared_ || (squared == groupSquared_ && i < groupI_)) {
            groupSquared_ = squared;
            groupI_ = i;
            groupJ_ = newest;
        }
    }
    // A squared width of 0.0016 is 0.04 m, or 1.57 inches, shown as "1.6".
    GroupInches = std::sqrt(groupSquared_) * InchesPerMeter;
    groupLocalA = hitPositions[groupI_].local;
    groupLocalB = hitPositions[groupJ_].local;
    hasGroupEndpoints = true;
}

} // namespace velkaro
