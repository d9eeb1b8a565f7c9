#pragma once
// A surface that is not a scored target but still shows where a bullet struck it: the backing board
// behind the paper (a dark hole) or the room's walls, floor and furniture. Shot resolution calls
// RegisterHit after counting the shot as off-target; the scene construction configures each surface.
// Marks share the round's numbering (HitIndex) with the paper holes.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace velkaro {

class HitSurface : public vk::Component {
public:
    float markerSize = 0; // metres; <= 0 when added: the bullet diameter
    float labelOffset = 0.02f;
    bool showLabels = false;
    bool useLegacyRedMarker = false;
    bool treatAsBacker = false;

    // A size or offset > 0 replaces the stored one; the flags are copied.
    void ConfigureSurface(float hitSizeMeters, bool labels, bool asBacker, bool legacyRedMarker, float labelOffsetMeters);
    bool IsBacker() const;
    void RegisterHit(vk::Vec3 point, vk::Vec3 normal);
    // Removes this surface's marks and labels.
    void ClearHits();

    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    void SpawnMark(int n, vk::Vec3 point, vk::Vec3 normal);
};

} // namespace velkaro
