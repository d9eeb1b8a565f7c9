#pragma once
// The round's score: sum of hit scores, X count and the group (largest centre-to-centre distance of
// any two hits, in inches). One component on the runtime root, found by the targets that score on it;
// the session resets it at each round start and the HUD reads the display strings.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace velkaro {

class ScoreSystem : public vk::Component {
public:
    // One scoring hit on a target face: scaled is in metres on the face, local in the target's units.
    struct HitRecord {
        vk::Vec2 scaled{0, 0};
        vk::Vec2 local{0, 0};
    };

    int Score = 0;
    int XCount = 0;
    float GroupInches = 0;
    std::vector<HitRecord> hitPositions;
    vk::Vec2 groupLocalA{0, 0}, groupLocalB{0, 0};
    bool hasGroupEndpoints = false;
    bool hasOffTargetShot = false;

    bool HasGroup() const { return hasGroupEndpoints && !hasOffTargetShot; }
    // "47" or "47 (2X)".
    std::string DisplayScore() const;
    // "-" once a shot of the round missed every target, else the group with one decimal.
    std::string DisplayGroup() const;

    void AddScore(int delta) { Score += delta; }
    void AddScore(int delta, bool isX);
    void RegisterHit(vk::Vec2 scaled) { RegisterHit(scaled, scaled); }
    void RegisterHit(vk::Vec2 scaled, vk::Vec2 local);
    // A miss spoils the group for the rest of the round: no endpoints, DisplayGroup "-".
    void RegisterOffTargetShot();
    void ResetScore();
    // The raw local positions of the group's two hits; false (zero vectors) unless HasGroup.
    bool TryGetGroupEndpoints(vk::Vec2& a, vk::Vec2& b) const;

    bool WantsUpdate() const override { return false; }

private:
    // Widens the group by the pairs the newest hit makes with the earlier ones: the widest pair of a
    // set is the widest of its older pairs or one that includes the newest member.
    void ExtendGroup();

    // Squared width of the group so far (metres on the face) and the indices of its pair.
    float groupSquared_ = -1;
    size_t groupI_ = 0, groupJ_ = 1;
};

} // namespace velkaro
