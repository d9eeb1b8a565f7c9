#pragma once
// The magazine the player sees and handles: the one shown in the grip (a part of the model, a copy
// of a template, or the Glock's integrated magazine) and its seat; the loose copy that falls out on
// a release; the next magazine staged half out of the grip; the finger's drag; the seating animation.
// Presentation only: WeaponState says whether a magazine is seated and how many rounds and spares
// there are; this part shows it and feeds the shown pull back to the gesture recogniser.
//
// Owned by WeaponView. Called: ResolveParts with the locators (binding, before each effect); Forget
// when another model is bound; Sync, CacheSeat and ResetInteraction at binding and enabling;
// EnsureVisual before every operation and when the wanted fullness changes; OnEjected and OnReloaded
// from the weapon's MagazineEjected and Reloaded events; UpdateDrag and EnsureStaged every frame.
//
// States: seated (shown at its seat), out (hidden; the copy falls and is destroyed after its
// lifetime), staging (sliding to the stage point), staged (pending seat), dragged (manual), seating
// (the insert routine), then seated again. At most one staging and one seating routine run at a time.
#include "Weapons/MagazineCartridges.h"
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vk {
class SceneObject;
}

namespace velkaro {

class WeaponEffects;
struct WeaponViewRig;

class WeaponMagazine {
public:
    WeaponMagazine(WeaponViewRig& rig, const WeaponViewSettings::Magazine& settings, WeaponEffects& effects)
        : cartridges(rig, settings), rig_(rig), settings_(settings), effects_(effects)
    {
    }

    MagazineCartridges cartridges;
    // Raised with each dropped magazine copy (tests, diagnostics).
    vk::Event<vk::SceneObject*> Dropped;

    // The model's magazine parts below the socket: the Glock's integrated magazine, else a magazine
    // modelled in the socket (hidden and replaced by copies); the anchor the copies hang from.
    void ResolveParts(vk::SceneObject* insertAxis);
    // Another model is being bound: its magazine parts are not known yet.
    void ForgetModelParts();
    // Creates or refreshes the magazine shown in the gun.
    void EnsureVisual();
    // Shown when WeaponState has a magazine seated (binding, enabling).
    void Sync();
    // The seated magazine's position is its seat (a staged or dragged one keeps the known seat).
    void CacheSeat();
    // Stops staging, seating and the drag; with clearVisual forgets the magazine shown.
    void ResetInteraction(bool clearVisual);
    void RebuildCartridgeCache();
    void UpdateCartridgeVisibility();
    void HideLooseAmmo() { cartridges.HideLooseAmmo(inserted_.Get(), builtIn_.Get()); }

    void OnEjected();
    void OnReloaded();
    // The finger drags the magazine side-on; the shown pull goes back to the recogniser.
    void UpdateDrag(bool rotated);
    // A hidden next magazine with spares left and nothing under way is staged.
    void EnsureStaged();

    vk::SceneObject* Anchor() const;
    vk::Vec3 InsertAxisWorld(vk::SceneObject* axisSource, vk::SceneObject* anchor) const;
    vk::Vec3 InsertAxisLocal(vk::SceneObject* space = nullptr) const;
    vk::Vec3 SeatOffset(vk::SceneObject* anchor) const;
    vk::Vec3 OperationOffset() const;
    vk::Vec3 Base() const;
    // How far out of the grip the shown magazine is, 0 (seated) to 1 (fully out).
    float Pull() const;
    bool WantsFull() const;
    bool IsIntegrated() const;
    bool IsBusy() const;

    vk::SceneObject* Inserted() const { return inserted_.Get(); }
    bool InsertedFull() const { return insertedFull_; }
    bool PendingSeat() const { return pendingSeat_; }
    vk::Vec3 SeatPosition() const { return seatPosition_; }
    vk::RoutineId SeatRoutine() const { return insertRoutine_; }

private:
    void Refresh();
    void SetShown(bool shown);
    void DropCopy();
    void StartStaging();
    vk::Routine Stage();
    vk::Routine Seat(vk::Vec3 start, vk::Vec3 end);
    void StopStaging();
    void StopSeating();
    vk::SceneObject* AxisNode() const;

    WeaponViewRig& rig_;
    const WeaponViewSettings::Magazine& settings_;
    WeaponEffects& effects_;
    // A magazine modelled in the socket, hidden while copies are shown, and its captured pose.
    vk::Ref<vk::SceneObject> builtIn_;
    vk::Vec3 builtInPosition_{0, 0, 0}, builtInScale_{1, 1, 1};
    vk::Quat builtInRotation_{1, 0, 0, 0};
    vk::Ref<vk::SceneObject> anchor_;
    vk::Ref<vk::SceneObject> inserted_;
    bool insertedFull_ = false;
    bool pendingSeat_ = false, manual_ = false;
    vk::Vec3 seatPosition_{0, 0, 0};
    vk::RoutineId stageRoutine_ = 0, insertRoutine_ = 0;
};

} // namespace velkaro
