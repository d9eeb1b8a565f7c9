#pragma once
// A lane target system: the owner of targets it spawned, which may override their hole size, depth and
// limit and decide whether a hit target stays up. Targets without one use their own rules. The indoor
// range builds no lane system; the type is the seam a multi-lane layout plugs into.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace velkaro {

class Target;

class TargetSystem : public vk::Component {
public:
    int maxBulletHoles = 30;
    float bulletHoleSize = 0;       // metres; 0 or less: the bullet diameter of HitSizing
    float bulletHoleDepth = 0.0015f; // offset of a hole from the face
    bool KeepTargetOnHit = true;

    // Raised when one of its targets is taken down by a hit.
    vk::Event<Target*> TargetDown;
    void NotifyTargetDown(Target* target) { TargetDown.Invoke(target); }
    // Puts every target of this lane back up (the start of a round).
    void ResetTargets();

    bool WantsUpdate() const override { return false; }
};

} // namespace velkaro
