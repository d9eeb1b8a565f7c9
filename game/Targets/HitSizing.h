#pragma once
// The bullet's diameter, used to gauge ring edges and to size holes and marks: the diameter of the
// round's ShotLaunchTemplate, the same data every shot of the round flies with. Configured at each
// round start before the targets are built; until then the default load's.
namespace velkaro {

struct ShotLaunchTemplate;

class HitSizing {
public:
    static void Configure(const ShotLaunchTemplate& launch);
    static float BulletDiameterMeters();
    static float BackerDiameterMeters() { return BulletDiameterMeters(); }

private:
    static inline float bulletDiameterMeters = 0; // 0: not configured yet
};

} // namespace velkaro
