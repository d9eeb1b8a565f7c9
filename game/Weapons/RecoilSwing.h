#pragma once
// The muzzle's swing after a shot, as the hand holding the pistol moves it: the shot throws the tip
// up (and a little to the side) at once, and the grip brings it back like a critically damped spring,
// without overshoot, to where it was held plus a small residual of its own. Several shots in quick
// succession add up (the motion is linear in the kicks).
//
// A plain value owned by WeaponView: Kick on each shot, Step once per frame. Angles are degrees,
// x pitch (negative lifts the muzzle, as the scene's Euler pitch), y yaw (positive to the right).
#include "engine/core/Math.h"

namespace velkaro {

class RecoilSwing {
public:
    // How quickly the grip returns the muzzle (1/s). The swing peaks 1 / frequency after the kick,
    // at rate / (frequency x e), and is back within 4 % of that peak after about 6 / frequency.
    float frequency = 18;

    // Adds the shot's angular rate (degrees per second) and makes residual the point it settles on.
    void Kick(vk::Vec2 rate, vk::Vec2 residual);
    // Advances the swing by dt seconds, exactly for any step length.
    void Step(float dt);
    // Settles on the held point itself from now on (the hand re-grips: the residual is let go).
    void ReleaseResidual() { rest_ = {0, 0}; }
    void Reset();

    vk::Vec2 Angles() const { return angles_; }
    vk::Vec2 Velocity() const { return velocity_; }
    vk::Vec2 Residual() const { return rest_; }
    bool IsAtRest() const { return angles_ == vk::Vec2(0) && velocity_ == vk::Vec2(0); }
    // The largest angle a kick of this rate reaches from rest.
    float PeakAngle(float rate) const;

private:
    vk::Vec2 angles_{0, 0}, velocity_{0, 0}, rest_{0, 0};
};

} // namespace velkaro
