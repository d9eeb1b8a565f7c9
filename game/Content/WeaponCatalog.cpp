/*
 * Builds the list of weapons, tracks the active one and turns a weapon's resource paths into ones
 * that can be loaded. ResolveWeaponCatalog fills the list and sets the active index and
 * definition; later selections change both together through MakeActive, and the labels and
 * statistics read the result through GetActiveWeaponDefinition. Resource lookups form a chain: a
 * profile field gives the requested path, candidates are built under the weapon's roots, and a
 * probe picks the first that exists. The state lives in contentState, and selecting by id or by
 * step fails while the catalog is empty.
 */
#include "Content/WeaponCatalog.h"

#include "Content/ContentState.h"
#include "Content/IdText.h"
#include "Content/ShotFallback.h"
#include "Content/ShotLaunchTemplate.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

namespace {

// Index of the first entry with a non-blank id matching `weaponId`, or -1.
int IndexOfWeaponId(std::string_view weaponId)
{
    if (IsBlankText(weaponId))
        return -1;
    const auto& weapons = contentState.catalog.availableWeapons;
    for (size_t i = 0; i < weapons.size(); ++i)
        if (weapons[i] && !IsBlankText(weapons[i]->weaponId) && IdsMatch(weapons[i]->weaponId, weaponId))
            return static_cast<int>(i);
    return -1;
}

// Compares pointers, not ids. The same object listed twice is kept once, but two definitions
// sharing an id both stay, and a lookup by id then finds the earlier one. Null entries, such as an
// asset that did not load, are dropped.
void AppendUnique(const std::shared_ptr<WeaponDefinition>& definition)
{
    auto& weapons = contentState.catalog.availableWeapons;
    if (definition && std::find(weapons.begin(), weapons.end(), definition) == weapons.end())
        weapons.push_back(definition);
}

// Needs a count of at least 1: with 0 the upper bound would be -1, below the lower one, which
// std::clamp does not allow. The callers make sure of this first.
int ClampIndex(int index, size_t count) { return std::clamp(index, 0, static_cast<int>(count) - 1); }

// The index must already lie inside the catalog. Index and cached definition have to change
// together, because GetActiveWeaponDefinition returns the cached definition without looking at the
// index.
void MakeActive(long long index)
{
    contentState.selection.activeWeaponIndex = static_cast<int>(index);
    contentState.selection.activeWeaponDefinition = contentState.catalog.availableWeapons[static_cast<size_t>(index)];
    if (contentState.catalog.activeConfig && contentState.selection.activeWeaponDefinition)
        contentState.catalog.activeConfig->selectedWeaponId = TrimText(contentState.selection.activeWeaponDefinition->weaponId);
}

} // namespace

// The sources are not merged: a single usable entry in the configuration is enough to keep the
// weapon assets from being listed. The configuration itself is only read here, so an unknown
// selectedWeaponId stays in it as it was.
void ResolveWeaponCatalog(const GameConfig* config)
{
    contentState.catalog.availableWeapons.clear();
    if (config)
        for (const auto& definition : config->weaponDefinitions)
            AppendUnique(definition);
    if (contentState.catalog.availableWeapons.empty())
        if (vk::Engine* engine = vk::Engine::Current())
            for (const std::string& path : engine->resources().List("Weapons"))
                AppendUnique(WeaponDefinition::Load(path));
    // From here on the list holds at least one entry, which the clamping and indexing below depend
    // on.
    if (contentState.catalog.availableWeapons.empty()) {
        vk::Log::Warning("WeaponCatalog", "No weapon definitions found; using the built-in M1911.");
        contentState.catalog.availableWeapons.push_back(CreateFallbackWeaponDefinition(config));
    }
    // Starting from the first weapon means a blank or unknown configured id leaves entry 0 active.
    contentState.selection.activeWeaponIndex = 0;
    if (config && !IsBlankText(config->selectedWeaponId)) {
        const int selected = IndexOfWeaponId(config->selectedWeaponId);
        if (selected >= 0)
            contentState.selection.activeWeaponIndex = selected;
    }
    contentState.selection.activeWeaponIndex = ClampIndex(contentState.selection.activeWeaponIndex, contentState.catalog.availableWeapons.size());
    contentState.selection.activeWeaponDefinition = contentState.catalog.availableWeapons[static_cast<size_t>(contentState.selection.activeWeaponIndex)];
}

std::shared_ptr<WeaponDefinition> CreateFallbackWeaponDefinition(const GameConfig* config)
{
    auto definition = std::make_shared<WeaponDefinition>();
    definition->weaponId = M1911WeaponId;
    definition->displayName = "M1911";
    definition->menuTitle = "M1911 Competition";
    definition->resourceRoot = "Weapons/m1911";
    definition->legacyResourceRoot = "";
    // A negative configured cooldown becomes 0; without a configuration it is 0.25 s.
    definition->fireCooldownSeconds = std::max(config ? config->fireCooldownSeconds : 0.25f, 0.0f);
    return definition;
}

// Tries the cached definition, then the catalog entry at the active index, then a new fallback.
// The fallback is cached but not added to the catalog, so repeated calls return the same object
// and comparing pointers with an earlier result stays meaningful.
std::shared_ptr<WeaponDefinition> GetActiveWeaponDefinition()
{
    if (contentState.selection.activeWeaponDefinition)
        return contentState.selection.activeWeaponDefinition;
    const auto& weapons = contentState.catalog.availableWeapons;
    if (!weapons.empty())
        contentState.selection.activeWeaponDefinition = weapons[static_cast<size_t>(ClampIndex(contentState.selection.activeWeaponIndex, weapons.size()))];
    if (!contentState.selection.activeWeaponDefinition)
        contentState.selection.activeWeaponDefinition = CreateFallbackWeaponDefinition(contentState.catalog.activeConfig.get());
    return contentState.selection.activeWeaponDefinition;
}

std::shared_ptr<WeaponDefinition> FindWeaponDefinitionById(std::string_view weaponId)
{
    const int index = IndexOfWeaponId(weaponId);
    return index < 0 ? nullptr : contentState.catalog.availableWeapons[static_cast<size_t>(index)];
}

// A delta that is a multiple of the count lands on the same weapon and still returns true.
bool TrySelectActiveWeaponRelative(int delta)
{
    const auto count = static_cast<long long>(contentState.catalog.availableWeapons.size());
    if (delta == 0 || count < 2)
        return false;
    // The % operator keeps the sign of a negative number, hence the second round: with 3 weapons,
    // current 0 and delta -1, the steps give -1, then 2, then 2. Using long long keeps current +
    // delta from overflowing for extreme deltas.
    const long long current = ClampIndex(contentState.selection.activeWeaponIndex, contentState.catalog.availableWeapons.size());
    MakeActive(((current + delta) % count + count) % count);
    return true;
}

bool TrySelectActiveWeaponById(std::string_view weaponId)
{
    const int index = IndexOfWeaponId(weaponId);
    if (index < 0)
        return false;
    MakeActive(index);
    return true;
}

// Uses the definition without a null check, relying on GetActiveWeaponDefinition to supply one
// even for an empty catalog.
std::string GetActiveWeaponTitle()
{
    const auto definition = GetActiveWeaponDefinition();
    if (!IsBlankText(definition->menuTitle))
        return TrimText(definition->menuTitle);
    if (!IsBlankText(definition->displayName))
        return TrimText(definition->displayName);
    return "Weapon";
}

std::string GetActiveWeaponDisplayLabel()
{
    const auto definition = GetActiveWeaponDefinition();
    if (!IsBlankText(definition->displayName))
        return TrimText(definition->displayName);
    if (!IsBlankText(definition->weaponId))
        return TrimText(definition->weaponId);
    return "Pistol";
}

std::string NormalizeResourcePath(std::string_view path)
{
    std::string out = TrimText(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

// Trims slashes only where the two parts meet: "Weapons/m1911/" and "/Audio/shot" give
// "Weapons/m1911/Audio/shot". The empty result for a blank root lets BuildWeaponResourceCandidates
// leave that root out.
std::string CombineResourcePath(std::string_view root, std::string_view relativePath)
{
    std::string base = NormalizeResourcePath(root);
    std::string relative = NormalizeResourcePath(relativePath);
    if (base.empty() || relative.empty())
        return "";
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    // A relative path made only of slashes has no start; calling substr with npos would throw, so
    // the result is then the root followed by one slash.
    const size_t start = relative.find_first_not_of('/');
    return base + "/" + (start == std::string::npos ? "" : relative.substr(start));
}

// With resourceRoot "Weapons/m1911", a blank legacy root and the path "Audio/handgun shot", the
// candidates are "Weapons/m1911/Audio/handgun shot" and then "Audio/handgun shot". A null
// definition leaves just the path itself.
std::vector<std::string> BuildWeaponResourceCandidates(const WeaponDefinition* definition, std::string_view rawPath)
{
    std::vector<std::string> candidates;
    const std::string path = NormalizeResourcePath(rawPath);
    if (path.empty())
        return candidates;
    auto add = [&](const std::string& candidate) {
        const std::string normalized = NormalizeResourcePath(candidate);
        if (!normalized.empty() && std::find(candidates.begin(), candidates.end(), normalized) == candidates.end())
            candidates.push_back(normalized);
    };
    if (definition) {
        add(CombineResourcePath(definition->resourceRoot, path));
        add(CombineResourcePath(definition->legacyResourceRoot, path));
    }
    add(path);
    return candidates;
}

std::string ResolveWeaponResourcePath(const WeaponDefinition* definition, std::string_view requestedPath,
                                      std::string_view fallbackPath, const ResourceProbe& loads)
{
    // The paths form the outer loop, so every place for the requested path is tried before any
    // place for the fallback. An empty probe accepts nothing and leads to the unprobed result
    // below.
    for (std::string_view path : {requestedPath, fallbackPath})
        for (const std::string& candidate : BuildWeaponResourceCandidates(definition, path))
            if (loads && loads(candidate))
                return candidate;
    const std::string requested = NormalizeResourcePath(requestedPath);
    return requested.empty() ? NormalizeResourcePath(fallbackPath) : requested;
}

std::string ResolveWeaponResourcePath(const WeaponDefinition* definition, std::string_view requestedPath,
                                      std::string_view fallbackPath, WeaponResourceKind kind)
{
    vk::Engine* engine = vk::Engine::Current();
    ResourceProbe probe;
    // Without an engine the probe stays empty. Otherwise the kind only decides which file
    // extensions Locate is given, and nothing is loaded yet. The lambdas hold a reference to the
    // engine's resources, which is fine because the probe is used only within this call.
    if (engine) {
        vk::Resources& resources = engine->resources();
        if (kind == WeaponResourceKind::ModelTemplate)
            probe = [&resources](const std::string& p) { return !resources.Locate(p, {".glb", ".gltf"}).empty(); };
        else
            probe = [&resources](const std::string& p) { return !resources.Locate(p, {".wav", ".ogg"}).empty(); };
    }
    return ResolveWeaponResourcePath(definition, requestedPath, fallbackPath, probe);
}

std::string GetWeaponPrefabPath(const WeaponDefinition* definition)
{
    return ResolveWeaponResourcePath(definition, definition ? std::string_view(definition->gunPrefabResourcePath) : "",
                                     DefaultGunPrefabResource, WeaponResourceKind::ModelTemplate);
}

std::string GetWeaponEffectResourcePath(const WeaponDefinition* definition, std::string WeaponEffectsProfile::*selector,
                                        std::string_view fallbackPath)
{
    // A missing definition, effects profile or selector gives a blank request, which yields no
    // candidates, so resolution goes straight to the fallback path.
    const std::string requested = definition && definition->effects && selector ? (*definition->effects).*selector : "";
    return ResolveWeaponResourcePath(definition, requested, fallbackPath, WeaponResourceKind::ModelTemplate);
}

vk::AudioClipPtr LoadWeaponAudioClip(const WeaponDefinition* definition, std::string WeaponAudioProfile::*selector,
                                     std::string_view fallbackPath)
{
    vk::Engine* engine = vk::Engine::Current();
    const std::string requested = definition && definition->audio && selector ? (*definition->audio).*selector : "";
    const std::string path = ResolveWeaponResourcePath(definition, requested, fallbackPath, WeaponResourceKind::SoundClip);
    if (!engine || path.empty())
        return nullptr;
    return vk::AudioClip::Load(engine->resources(), path);
}

std::string BuildMenuWeaponStats()
{
    const auto definition = GetActiveWeaponDefinition();
    // May be null for a definition without a ballistics profile; the launch template and the
    // coefficient below both take that case into account.
    const WeaponBallisticsProfile* ballistics = definition->ballistics.get();

    const ShotLaunchTemplate launch = ShotLaunchTemplate::For(ballistics);
    const double velocity = launch.bullet.MuzzleVelocity, mass = launch.bullet.ProjectileMass;
    // The G1 figure players know comes from the load's published data; the solver's coefficient in the
    // same asset is a different quantity (about 1.5 for these rounds) and would mislead here.
    double coefficient = ballistics ? std::max(ballistics->fallbackBallisticCoefficient, 0.0f) : ShotFallback::BallisticCoefficient;
    // A published value above 0 wins. Otherwise the profile's fallback stays, raised to 0 if
    // negative, or the shared constant when there is no profile.
    if (launch.PublishedG1BallisticCoefficient() > 0)
        coefficient = launch.PublishedG1BallisticCoefficient();

    const double weightKg = std::max(definition->weaponWeightKg, 0.1f);
    const std::string ammoLabel = IsBlankText(definition->ammoLabel) ? ".45 ACP" : definition->ammoLabel;
    const double dispersion = std::max(definition->mechanicalAccuracyMoa, 0.0f);
    std::string capacity = definition->menuCapacityText;
    // Text from the definition replaces the computed one. Otherwise a magazineSize of 7 reads "7+1
    // rounds", and 0 or less is counted as 1.
    if (IsBlankText(capacity))
        capacity = vk::Format("{0}+1 rounds", std::max(definition->magazineSize, 1));

    std::string text;
    text += vk::Format("Dispersion: {0:0.0} MOA\n", dispersion);
    // Mass is in kg and velocity in m/s. A mass of 0.0149 shows as 230gr / 14.9g, a velocity of
    // 250 as 820 fps, and the two together as an energy of 466 J.
    text += vk::Format("Ammo: {0} ({1:0}gr / {2:0.0}g)\n", ammoLabel, mass * 15432.358, mass * 1000);
    text += vk::Format("Velocity: {0:0} m/s ({1:0} fps)\n", velocity, velocity * 3.28084);
    text += vk::Format("Energy: {0:0} J\n", 0.5 * mass * velocity * velocity);
    text += vk::Format("BC (G1): {0:0.00}\n", coefficient);
    text += vk::Format("Weight: {0:0.00} kg ({1:0.0} oz)\n", weightKg, weightKg * 35.27396);
    text += "Capacity: " + capacity;
    return text;
}

} // namespace velkaro::RuntimeBootstrap
