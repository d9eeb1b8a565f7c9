#pragma once
// Turns gestures and trigger presses into operations on the WeaponState and announces every
// mechanical event. Everything that reacts to the gun (ballistics, sound, vibration, animation,
// camera, HUD, tutorial) listens to these events and never polls input itself. Runs once per frame
// while enabled; events are raised synchronously inside that step or inside RequestMagazineEject.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace vk {
class Random;
}

namespace velkaro {

class VolumeButtonInput;
class RangeGestureInput;
class WeaponState;
struct WeaponDefinition;
struct GameConfig;

class WeaponController : public vk::Component {
public:
    // Each reference given replaces the stored one; a cooldown override > 0 replaces cooldownSeconds.
    void Configure(VolumeButtonInput* input, RangeGestureInput* gestureSource, WeaponState* state,
                   vk::Transform* muzzleTransform, float cooldownOverride);
    void ApplyWeaponDefinition(const WeaponDefinition* definition, const GameConfig* config);
    void SetShotDispersionEnabled(bool enabled) { shotDispersionEnabled = enabled; }
    // The on-screen magazine release: ejects without needing the gun turned side-on.
    bool RequestMagazineEject();
    void TryNotifyAmmoDepleted();
    // Direction of a shot after the random mechanical dispersion (unit; zero for a degenerate result).
    vk::Vec3 ApplyShotDispersion(vk::Vec3 direction);
    // Dry fire's fast practice: a dropped hammer re-cocks by itself this long after the press (0: the
    // slide must be racked, as on the real pistol).
    void SetDryFireRecockSeconds(float seconds) { dryFireRecockSeconds_ = seconds > 0 ? seconds : 0; }
    bool IsRecockPending() const { return recockAt_ > 0; }
    bool LastSlideActionWasRelease() const { return lastSlideActionWasRelease_; }
    // Where random deviates come from; the shared generator unless a test gives its own.
    void SetRandomSource(vk::Random* random) { random_ = random; }

    void Update() override;

    vk::Ref<VolumeButtonInput> input;
    vk::Ref<RangeGestureInput> gestureInput;
    vk::Ref<WeaponState> weaponState;
    float cooldownSeconds = 0.2f;
    bool allowHoldToFire = false;
    bool endOnLastMagazineDiscarded = true;
    vk::Ref<vk::SceneObject> muzzle;
    float mechanicalAccuracyMoa = 3.5f;
    bool shotDispersionEnabled = true;
    float nextFireTime = 0;
    // The latest shot's line before the random dispersion (sight correction applied), set before
    // ShotFired is raised: where the muzzle pointed as the shot broke, whatever the listeners then do
    // to the gun.
    vk::Vec3 lastShotAimDirection{0, 0, 1};
    bool ammoDepleted = false;

    vk::Event<vk::Vec3, vk::Vec3> ShotFired; // origin (world), direction (unit, world)
    vk::Event<> OperationShotFired;
    vk::Event<> DryFire;        // the hammer fell on an empty chamber (lastShotAimDirection set)
    vk::Event<> HammerRecocked; // dry fire's re-cock without the slide
    vk::Event<> SlideRacked;
    vk::Event<> ChamberRoundEjected;
    vk::Event<> Reloaded;
    vk::Event<> MagazineEjected;
    vk::Event<> AmmoDepleted;

private:
    void StepGestures();
    void StepTrigger();
    void StepRecock();
    float NextGaussian();

    bool lastSlideActionWasRelease_ = false;
    float dryFireRecockSeconds_ = 0;
    float recockAt_ = 0; // game time of the pending re-cock; 0: none
    vk::Random* random_ = nullptr;
};

} // namespace velkaro
