#pragma once
// The slide of the gun in the player's hand: it follows the finger while drawn back, blows back on a
// shot, runs home after a drag or a slide release, is animated through a rack and stays back while
// the slide stop holds it. The shown position is fed back to the gesture recogniser every frame, so
// that a drag continues from where the player sees the slide. Presentation only: WeaponState says
// whether the slide is locked back.
//
// Owned by WeaponView. Called: CaptureRest when a slide node is bound; Follow every frame; Blowback
// from the shot handler; Rack from the SlideRacked handler (the view kicks the whole gun when the
// model has no slide, and re-cocks the hammer unless the slide was released). At most one slide
// routine runs at a time.
#include "Weapons/WeaponViewSettings.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace vk {
class SceneObject;
}

namespace velkaro {

struct WeaponViewRig;

class WeaponSlide {
public:
    WeaponSlide(WeaponViewRig& rig, const WeaponViewSettings::Slide& settings) : rig_(rig), settings_(settings) {}

    // The slide's current local position is its forward rest.
    void CaptureRest();
    // Follows the drag, holds a locked slide back, puts a free one home; feeds back the pull and lock.
    void Follow(bool rotated);
    // A shot: back and home, or back onto the slide stop when the shot emptied the gun.
    void Blowback();
    enum class RackResult {
        Released, // a slide release: run home, the hammer untouched
        Racked,   // the slide ran through the rack
        NoSlide,  // nothing to move: the caller kicks the gun
    };
    RackResult Rack();
    // The finger no longer holds the slide (a shot or a rack took it over).
    void EndManual() { manualActive_ = false; }

    // Travel of the slide from forward to fully back, in the slide's parent frame.
    vk::Vec3 RackOffset() const;
    // How far back the slide is, 0 (forward) to 1 (fully back).
    float Pull() const;
    vk::Vec3 RestPosition() const { return defaultPosition_; }
    bool IsManual() const { return manualActive_; }
    vk::RoutineId Routine() const { return routine_; }

private:
    void StartRun(vk::Vec3 start, vk::Vec3 end, float duration);
    void StopRun();
    vk::Routine Run(vk::Ref<vk::SceneObject> node, vk::Vec3 start, vk::Vec3 end, float duration);

    WeaponViewRig& rig_;
    const WeaponViewSettings::Slide& settings_;
    vk::Vec3 defaultPosition_{0, 0, 0};
    bool manualActive_ = false;
    // Models carry no animation controller of their own: the view always moves the slide itself.
    bool hasFireAnimator_ = false;
    vk::RoutineId routine_ = 0;
};

} // namespace velkaro
