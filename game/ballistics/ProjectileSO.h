#pragma once
// Bullet data asset ("Ballistics/Projectile_45ACP", ...): one Projectile, loaded by
// BallisticsAssetLoader. Shared by the components that fly it; a shot may hold its own copy.
#include "ballistics/Projectile.h"

namespace velkaro {

struct ProjectileSO {
    Projectile projectile;
    // The load's published G1 ballistic coefficient ("PublishedG1BallisticCoefficient"), for players to
    // read; 0 when the asset gives none. The solver's own coefficient is not a G1 figure and is never shown.
    float publishedG1BallisticCoefficient = 0;
};

} // namespace velkaro
