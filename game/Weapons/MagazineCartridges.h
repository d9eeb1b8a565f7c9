#pragma once
// Which cartridges the gun shows: in a full magazine all of them or only the top round, none in an
// empty-looking one, the Glock's three modelled rounds by the rounds left, and no loose cartridge
// lying in the gun outside its magazine. The per-magazine caches (cartridge parts with their height
// up the stack, the top round, the Glock's rounds) are rebuilt only when the magazine visual changes.
//
// Owned by WeaponMagazine, which calls Rebuild whenever it binds or replaces the magazine shown in the
// grip and UpdateVisibility after every change of the weapon's rounds it shows. The three display
// flags come from the weapon's effects profile (ApplyWeaponDefinition) and are reset on enabling.
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <limits>
#include <utility>
#include <vector>

namespace vk {
class Renderer;
class Scene;
class SceneObject;
} // namespace vk

namespace velkaro {

struct WeaponViewRig;

class MagazineCartridges {
public:
    MagazineCartridges(WeaponViewRig& rig, const WeaponViewSettings::Magazine& settings) : rig_(rig), settings_(settings) {}

    // How the magazine is shown.
    bool forceFullMagazineVisual = true;
    bool showAllRoundsInFullMagazine = true;
    bool hideLooseAmmoInGun = false;
    // The forced full look stands for a magazine of live rounds; a training magazine (dry fire)
    // holds none, so it is always drawn as it is: empty.
    bool ForcesFull() const;
    void ResetDisplay()
    {
        showAllRoundsInFullMagazine = true;
        forceFullMagazineVisual = true;
        hideLooseAmmoInGun = false;
    }

    // The cartridge parts of a full magazine and its top round; stackDown is the world insert axis
    // (out of the grip), whose opposite the heights are measured along.
    void Rebuild(vk::SceneObject* magazine, bool full, vk::Vec3 stackDown);
    // The Glock's rounds are looked up again on the next use.
    void ForgetGlockRounds() { cachedGlockRoundRoot_ = nullptr; }
    void ForgetAll()
    {
        cachedGlockRoundRoot_ = glockRoundOne_ = glockRoundTwo_ = glockRoundThree_ = nullptr;
    }
    // Shows the cartridges of the magazine as the weapon state says (nothing while the full
    // magazine is forced, see ForcesFull), then hides loose ammunition in the gun.
    void UpdateVisibility(vk::SceneObject* magazine, bool full, bool integrated, const vk::SceneObject* builtIn);
    // Every cartridge part drawn in the gun outside both magazines is hidden, without physics.
    void HideLooseAmmo(const vk::SceneObject* inserted, const vk::SceneObject* builtIn);

    // Cartridge-named bodies and colliders under the root are made inert and destroyed.
    static void StripPhysics(vk::Scene& scene, vk::SceneObject* root);
    // Shows or hides every cartridge-named part (and its colliders) of a magazine.
    static void SwitchCartridgeParts(vk::SceneObject* magazine, bool shown);

    vk::SceneObject* GlockRoundOne() const { return glockRoundOne_.Get(); }
    vk::SceneObject* GlockRoundTwo() const { return glockRoundTwo_.Get(); }
    vk::SceneObject* GlockRoundThree() const { return glockRoundThree_.Get(); }

private:
    struct BulletRootInfo {
        float Height = 0;
        bool HasCasing = false;
    };
    void FindGlockRounds(vk::SceneObject* magazine);

    WeaponViewRig& rig_;
    const WeaponViewSettings::Magazine& settings_;
    std::vector<vk::Ref<vk::Renderer>> magazineBulletRenderers_;
    std::vector<std::pair<vk::Ref<vk::SceneObject>, BulletRootInfo>> bulletRootInfos_;
    vk::Ref<vk::Renderer> primaryBulletRenderer_;
    vk::Ref<vk::SceneObject> primaryBulletRoot_;
    float primaryBulletRootHeight_ = -std::numeric_limits<float>::infinity();
    bool primaryBulletRootHasCasing_ = false;
    vk::Ref<vk::SceneObject> cachedGlockRoundRoot_, glockRoundOne_, glockRoundTwo_, glockRoundThree_;
};

} // namespace velkaro
