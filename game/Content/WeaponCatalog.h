#pragma once
// The weapon catalog of the session state (RuntimeBootstrap::contentState.catalog.availableWeapons and the active
// selection), the fallback M1911, how a weapon's resource paths are resolved, and the weapon labels
// and statistics text the menu shows. The catalog is built once at start-up by ResolveWeaponCatalog;
// afterwards only TrySelectActiveWeaponRelative (the menu's steps) and TrySelectActiveWeaponById (a
// chosen id: the runner's scripts and picture modes) change the active weapon; whatever shows the active
// weapon compares GetActiveWeaponDefinition with what it last showed. Main thread only.
#include "Content/GameConfig.h"
#include "Content/WeaponDefinition.h"
#include "engine/audio/AudioClip.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkaro::RuntimeBootstrap {

inline constexpr const char* M1911WeaponId = "m1911";
inline constexpr const char* Glock19WeaponId = "glock19";
inline constexpr const char* DefaultGunPrefabResource = "Prefabs/M1911 Handgun_Black_Shooting";
inline constexpr const char* DefaultMagazinePrefabResource = "Prefabs/M1911 Magazine_Black_Full";
inline constexpr const char* DefaultRoundPrefabResource = "Prefabs/45ACP Bullet";
inline constexpr const char* DefaultCasingPrefabResource = "Prefabs/45ACP Bullet_Casing";
inline constexpr const char* DefaultShotAudioResource = "Audio/handgun shot";
inline constexpr const char* DefaultDryAudioResource = "Audio/handgun click";
inline constexpr const char* DefaultRackAudioResource = "Audio/handgun release";
inline constexpr const char* GlockMainMaterialResource = "Materials/Glock19_Main";
inline constexpr const char* GlockAmmoMaterialResource = "Materials/Glock19_Ammo";
inline constexpr float GlockGameplayScaleMultiplier = 0.72f;
inline constexpr float GlockGameplayZOffset = -0.035f; // m
inline constexpr float MenuWeaponWeightKg = 1.1f;
inline constexpr float MenuDispersionMoa = 3.5f;

// Rebuilds availableWeapons from the configuration's list, else from every definition asset under
// "Weapons", else the fallback; the configuration's selectedWeaponId picks the active entry.
void ResolveWeaponCatalog(const GameConfig* config);
// A run-time M1911 with the default values and the configuration's fire cooldown; never saved.
std::shared_ptr<WeaponDefinition> CreateFallbackWeaponDefinition(const GameConfig* config);
// The active definition; never absent (the fallback when the catalog is empty). Cached.
std::shared_ptr<WeaponDefinition> GetActiveWeaponDefinition();
// First catalog entry whose id matches, trimmed and ignoring case; absent for a blank or unknown id.
std::shared_ptr<WeaponDefinition> FindWeaponDefinitionById(std::string_view weaponId);
// Steps the active weapon by delta, wrapping; false (and nothing changes) for delta 0 or fewer than
// two weapons. The new id goes into the configuration's selectedWeaponId in memory only.
bool TrySelectActiveWeaponRelative(int delta);
// Makes the entry with this id (trimmed, ignoring case) active, with its id in selectedWeaponId; false
// (and nothing changes) for a blank or unknown id.
bool TrySelectActiveWeaponById(std::string_view weaponId);
std::string GetActiveWeaponTitle();
std::string GetActiveWeaponDisplayLabel();

// Trimmed, with backslashes turned into slashes; "" when blank.
std::string NormalizeResourcePath(std::string_view path);
// root + "/" + relative path, without doubled slashes; "" when either is blank.
std::string CombineResourcePath(std::string_view root, std::string_view relativePath);
// Where a weapon's resource is looked for, in order: under resourceRoot, under legacyResourceRoot,
// then the path itself; blanks and duplicates left out.
std::vector<std::string> BuildWeaponResourceCandidates(const WeaponDefinition* definition, std::string_view rawPath);

enum class WeaponResourceKind { ModelTemplate, SoundClip };
// Whether a resource path names a resource of the kind being resolved.
using ResourceProbe = std::function<bool(const std::string& path)>;
// The first candidate of the requested path that the probe accepts, then the first of the fallback
// path's; when none is accepted, the normalised requested path (or, if blank, the fallback), so a later
// load simply finds nothing.
std::string ResolveWeaponResourcePath(const WeaponDefinition* definition, std::string_view requestedPath,
                                      std::string_view fallbackPath, const ResourceProbe& loads);
// The same, accepting the resources of that kind the current engine's resources hold.
std::string ResolveWeaponResourcePath(const WeaponDefinition* definition, std::string_view requestedPath,
                                      std::string_view fallbackPath, WeaponResourceKind kind);
// The gun model template of a definition (the M1911's when there is none).
std::string GetWeaponPrefabPath(const WeaponDefinition* definition);
// A model template path picked from the definition's effects profile, e.g.
// GetWeaponEffectResourcePath(def, &WeaponEffectsProfile::casingPrefabResourcePath, DefaultCasingPrefabResource).
std::string GetWeaponEffectResourcePath(const WeaponDefinition* definition, std::string WeaponEffectsProfile::*selector,
                                        std::string_view fallbackPath);
// The sound clip a selector picks from the definition's audio profile (or the fallback path), resolved
// under the weapon's folders and loaded; absent when the resolved path is blank or nothing loads, e.g.
// LoadWeaponAudioClip(def, &WeaponAudioProfile::shotClipResourcePath, DefaultShotAudioResource).
vk::AudioClipPtr LoadWeaponAudioClip(const WeaponDefinition* definition, std::string WeaponAudioProfile::*selector,
                                     std::string_view fallbackPath);

// The active weapon's statistics for the menu: dispersion, ammunition, velocity, energy, BC, weight and
// capacity, one per line.
std::string BuildMenuWeaponStats();

} // namespace velkaro::RuntimeBootstrap
