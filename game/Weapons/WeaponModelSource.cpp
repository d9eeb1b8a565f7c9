/*
 * Turns a resource path into a template that builds the model on demand. Load asks the installed
 * loader first and falls back to ResolveStandIn, which picks a built-in model from words in the
 * path. The loader sits in one process-wide slot that SetLoader overwrites, so a change affects
 * later loads, not templates already handed out.
 */
#include "Weapons/WeaponModelSource.h"

#include "Weapons/StandInModels.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace velkaro {
namespace {

WeaponModelSource::Loader& CurrentLoader()
{
    // Being local to the function, the slot is built on first use, so SetLoader works even when
    // called during static initialisation.
    static WeaponModelSource::Loader loader;
    return loader;
}

bool Has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

} // namespace

void WeaponModelSource::SetLoader(Loader loader) { CurrentLoader() = std::move(loader); }

ModelTemplate WeaponModelSource::ResolveStandIn(const std::string& resourcePath)
{
    // The whole path is searched and the first hit wins, so the order of the tests matters: the
    // specific parts come before the guns. "Glock19_Bullet" gives a round and not a pistol.
    std::string p = resourcePath;
    std::transform(p.begin(), p.end(), p.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (Has(p, "muzzleflash") || Has(p, "muzzle flash"))
        return [](vk::Scene& scene, vk::Transform* parent) { return StandInModels::BuildMuzzleFlash(scene, parent); };
    if (Has(p, "casing") || Has(p, "shell"))
        return [](vk::Scene& scene, vk::Transform* parent) { return StandInModels::BuildCasing(scene, parent); };
    if (Has(p, "magazine"))
        return {};
    if (Has(p, "bullet") || Has(p, "round") || Has(p, "cartridge"))
        return [](vk::Scene& scene, vk::Transform* parent) { return StandInModels::BuildLiveRound(scene, parent); };
    if (Has(p, "glock"))
        return [](vk::Scene& scene, vk::Transform* parent) { return StandInModels::BuildPistol(scene, parent, true); };
    if (Has(p, "handgun") || Has(p, "pistol") || Has(p, "m1911"))
        return [](vk::Scene& scene, vk::Transform* parent) { return StandInModels::BuildPistol(scene, parent, false); };
    return {};
}

ModelTemplate WeaponModelSource::Load(const std::string& resourcePath)
{
    if (resourcePath.empty())
        return {};
    if (const Loader& loader = CurrentLoader())
        if (ModelTemplate loaded = loader(resourcePath))
            return loaded;
    ModelTemplate standIn = ResolveStandIn(resourcePath);
    static std::set<std::string> reported;
    // The insertion succeeds only the first time a path is seen, which limits the warning to one
    // per path.
    if (reported.insert(resourcePath).second)
        vk::Log::Warning("WeaponModelSource", standIn ? "Model '" + resourcePath + "' not loaded; using the built-in stand-in."
                                                      : "Model '" + resourcePath + "' not loaded.");
    return standIn;
}

} // namespace velkaro
