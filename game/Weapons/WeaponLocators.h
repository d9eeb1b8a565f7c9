#pragma once
// The gun model's nodes the weapon view works with, found by name: the muzzle, the ejection port,
// the rear sight notch, the magazine socket and insert axis, the trigger, and the two hotspot
// anchors the view creates (on the modelled controls, else under the trigger). Owned by the view's
// rig (WeaponViewRig); found again before every use of the effects and sights (a model's parts may
// change between rounds), forgotten when another gun model is bound.
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Object.h"

namespace vk {
class SceneObject;
}

namespace velkaro {

class RangeGestureInput;

class WeaponLocators {
public:
    vk::Ref<vk::SceneObject> barrelLocation, ejectionLocation, magazineLocation, magazineInsertAxis;
    vk::Ref<vk::SceneObject> rearSightLocation; // the rear notch's locator, when the model has one
    vk::Ref<vk::SceneObject> triggerTransform, slideReleaseAnchor, magazineReleaseAnchor;

    // Muzzle, port, rear notch, magazine insert axis and socket, found anew; the trigger once per model.
    void FindModelLocators(vk::SceneObject* gun);
    // The two release hotspots: on the modelled slide stop and magazine catch, else the hotspots
    // profile's offsets under the trigger (the gun without one); handed to the gesture recogniser.
    void EnsureHotspotAnchors(vk::SceneObject* gun, const WeaponViewSettings::Hotspots& offsets,
                              RangeGestureInput* gestures);
    // A model without its own muzzle or port node: the rig may have put one on the mount.
    void FindMountFallbacks(vk::SceneObject* mount);
    // A new model: the found nodes are its predecessor's.
    void ForgetModelLocators();
    void ForgetAnchors();
};

} // namespace velkaro
