#include "Targets/HitSizing.h"

#include "ballistics/BallisticsAssetLoader.h"
#include "Content/IdText.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velkaro {

void HitSizing::Configure(std::string_view projectileResourcePath, float fallbackDiameterMeters)
{
    const std::string path = TrimText(projectileResourcePath);
    if (!path.empty())
        defaultProjectileResource = path;
    fallbackBulletDiameterMeters = std::max(fallbackDiameterMeters, 1e-4f);
    cachedDiameter = -1;
}

float HitSizing::BulletDiameterMeters()
{
    if (cachedDiameter > 0)
        return cachedDiameter;
    if (auto asset = BallisticsAssetLoader::LoadProjectile(defaultProjectileResource)) {
        const float area = asset->projectile.CrossSectionalArea;
        if (area > 0)
            cachedDiameter = 2.0f * std::sqrt(area / std::numbers::pi_v<float>);
    }
    if (!(cachedDiameter > 0))
        cachedDiameter = fallbackBulletDiameterMeters;
    return cachedDiameter;
}

} // namespace velkaro
