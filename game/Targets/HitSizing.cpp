/*
 * Keeps the round's bullet diameter and, if it is read before Configure, fills it from the default
 * load.
 */
#include "Targets/HitSizing.h"

#include "Content/ShotLaunchTemplate.h"

namespace velkaro {

void HitSizing::Configure(const ShotLaunchTemplate& launch) { bulletDiameterMeters = launch.bulletDiameterMeters; }

float HitSizing::BulletDiameterMeters()
{
    // Written as a negation so that NaN also falls back to the default.
    if (!(bulletDiameterMeters > 0))
        Configure(ShotLaunchTemplate::For(nullptr));
    return bulletDiameterMeters;
}

} // namespace velkaro
