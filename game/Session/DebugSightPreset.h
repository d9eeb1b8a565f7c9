#pragma once
// The fixed-aim state of the sight calibration round. The round start applies it once per round,
// after the weapon view is bound, with RuntimeBootstrap::state.selection.debugSightAdjustActive: enabled, the aim
// is pinned on the session's target from the camera pivot, the weapon view enters its sight adjustment
// mode and swipes can neither aim nor turn the gun; disabled, all of that is undone, so a normal round
// after a calibration round aims freely again. Every reference is optional and not owned.
namespace vk {
class Transform;
}

namespace velkaro {

class AimSolver;
class RangeGestureInput;
class WeaponView;

namespace RuntimeBootstrap {

// Nothing without an aim solver or a camera pivot; the enabled state also needs the session's target
// (state.range.activeTargetTransform) and otherwise leaves everything as it is.
void ApplyDebugPreset(bool enabled, AimSolver* aim, vk::Transform* cameraPivot, WeaponView* weaponView,
                      RangeGestureInput* gestureInput);

} // namespace RuntimeBootstrap
} // namespace velkaro
