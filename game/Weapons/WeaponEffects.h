#pragma once
// What a shot throws out of the gun: the muzzle flash at the barrel (with its two-frame light) and
// the casings and live rounds out of the ejection port as physical bodies with an impact sound. Also
// holds the model templates of these objects and of the magazines, and the casing's sound: the
// weapon's effects profile sets them, the built-in fallbacks fill the gaps on first use.
//
// Owned by WeaponView: the templates are set at round start (ApplyWeaponDefinition,
// SetRuntimeModelParts), EnsureTemplates before every use (the magazine part uses the magazine
// templates), SpawnMuzzleFlash and Eject from the shot and chamber-ejection handlers. Each spawned
// object destroys itself by timer, so at most one flash per lifetime and one casing per shot of the
// last casingLifetime seconds exist; of those only maxMovingEjections still move under physics.
#include "Weapons/WeaponModelSource.h"
#include "Weapons/WeaponViewSettings.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"

#include <string>
#include <string_view>
#include <vector>

namespace vk {
class Rigidbody;
class SceneObject;
} // namespace vk

namespace velkaro {

struct WeaponDefinition;
struct WeaponViewRig;

class WeaponEffects {
public:
    WeaponEffects(WeaponViewRig& rig, const WeaponViewSettings::Effects& settings) : rig_(rig), settings_(settings) {}

    ModelTemplate muzzleFlashModel, casingModel, liveRoundModel, magazineModel, magazineFullModel;
    vk::AudioClipPtr casingImpactClip;
    // The built-in magazine templates may stand in for missing ones (not for the Glock's integrated
    // magazine, nor when the model supplies its own).
    bool allowDefaultMagazineModelFallback = true;

    // Fills missing templates from the built-in ones; with forceFullMagazine the empty magazine
    // template is the full one.
    void EnsureTemplates(bool forceFullMagazine);
    // The Glock's magazine is part of its model: no magazine templates.
    bool IsIntegratedMagazine() const;

    // A flash under the barrel node, or nothing without one.
    vk::SceneObject* SpawnMuzzleFlash(vk::SceneObject* barrel);
    // A casing (or live round) out of the port node, with a random impulse and spin.
    vk::SceneObject* Eject(vk::SceneObject* port, const ModelTemplate& configured, float ejectForce, float torque,
                           bool casing);

    // Resource path of a sound as written in data: backslashes, a "Resources/" folder, an extension.
    static std::string NormalizeAudioPath(std::string_view path);
    // The first of the definition's roots joined with the path, then the path alone, that loads.
    static vk::AudioClipPtr LoadWeaponAudioClip(const WeaponDefinition* definition, std::string_view rawPath);

private:
    void AddMuzzleFlashLight(vk::SceneObject& flash);
    void SettleEjections();

    WeaponViewRig& rig_;
    const WeaponViewSettings::Effects& settings_;
    bool casingClipFallbackTried_ = false;
    std::vector<vk::Ref<vk::Rigidbody>> movingEjections_; // oldest first
};

} // namespace velkaro
