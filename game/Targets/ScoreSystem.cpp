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
    RecomputeGroup();
}

void ScoreSystem::RegisterOffTargetShot()
{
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

void ScoreSystem::RecomputeGroup()
{
    if (hitPositions.size() < 2) {
        GroupInches = 0;
        hasGroupEndpoints = false;
        return;
    }
    float best = -1;
    size_t bestI = 0, bestJ = 1;
    for (size_t i = 0; i < hitPositions.size(); ++i)
        for (size_t j = i + 1; j < hitPositions.size(); ++j) {
            const vk::Vec2 d = hitPositions[j].scaled - hitPositions[i].scaled;
            const float squared = d.x * d.x + d.y * d.y;
            if (squared > best) {
                best = squared;
                bestI = i;
                bestJ = j;
            }
        }
    GroupInches = std::sqrt(best) * InchesPerMeter;
    groupLocalA = hitPositions[bestI].local;
    groupLocalB = hitPositions[bestJ].local;
    hasGroupEndpoints = true;
}

} // namespace velkaro
