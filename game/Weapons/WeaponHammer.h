#pragma once
// The hammer of the gun in the player's hand: its cocked and down poses, the fall on a shot or a dry
// fire and the re-cock. Presentation only: WeaponState says whether the hammer is cocked; this part
// shows it, and animates the changes the weapon's events announce.
//
// Owned by WeaponView. Called: Find when the locators are resolved (binding, before each effect);
// Forget when another model is bound; Drop from the shot (recock) and the dry-fire (no recock)
// handlers; SetCocked from the rack; SyncImmediate at binding and enabling; SyncFromState and then
// ApplyOverride every frame after all per-frame updates. Once a hammer node is resolved this part
// owns its local rotation for the rest of the model's life: it is set every frame.
//
// Models carry no fire animation of their own, so the poses come from the drop rotation alone: the
// model's rest pose is the hammer-down pose and cocked is hammerBaseOffsetAngle back.
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vk {
class SceneObject;
}

namespace velkaro {

struct WeaponViewRig;

class WeaponHammer {
public:
    WeaponHammer(WeaponViewRig& rig, const WeaponViewSettings::Hammer& settings) : rig_(rig), settings_(settings) {}

    // Finds the hammer under the gun (once per model) and, the first time, takes its poses from it.
    void Find(vk::SceneObject* gun);
    // Another model is being bound: no node, cocked, no poses.
    void Forget();

    // Falls; with recock it comes back after the re-cock delay (a shot), else it stays down.
    void Drop(bool recock);
    // Back to cocked: at once, or animated over the re-cock duration.
    void SetCocked(bool immediate);
    // Puts the hammer where WeaponState says, stopping any motion.
    void SyncImmediate();
    // Adopts WeaponState's hammer when no motion runs and it differs from what is shown.
    void SyncFromState();
    // Writes the shown rotation onto the node (over the model's own animation).
    void ApplyOverride();

    vk::SceneObject* Node() const { return node_.Get(); }
    bool IsCocked() const { return isCocked_; }
    bool IsMoving() const;
    bool IsOverrideActive() const { return overrideActive_; }
    vk::RoutineId Routine() const { return routine_; }
    vk::Quat CockedRotation() const { return cockedRotation_; }
    vk::Quat DownRotation() const { return downRotation_; }

private:
    void ResolvePoses();
    void Put(vk::Quat rotation);
    vk::Routine Fall(bool recock);
    vk::Routine Cock();
    vk::Routine Animate(vk::Quat start, vk::Quat end, float duration);
    void StopMotion();

    WeaponViewRig& rig_;
    const WeaponViewSettings::Hammer& settings_;
    vk::Ref<vk::SceneObject> node_;
    vk::Quat cockedRotation_{1, 0, 0, 0}, downRotation_{1, 0, 0, 0}, currentRotation_{1, 0, 0, 0};
    bool isCocked_ = true, overrideActive_ = false;
    vk::RoutineId routine_ = 0;
};

} // namespace velkaro
