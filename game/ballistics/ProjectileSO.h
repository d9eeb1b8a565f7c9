#pragma once
// Bullet data asset ("Ballistics/Projectile_45ACP", ...): one Projectile, loaded by
// BallisticsAssetLoader. Shared by the components that fly it; a shot may hold its own copy.
#include "ballistics/Projectile.h"

namespace velkaro {

struct ProjectileSO {
    Projectile projectile;
};

} // namespace velkaro
