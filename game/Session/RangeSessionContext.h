#pragma once
// The components a range session shares, created once by BuildRuntimeScene and owned by the start
// action; the session operations read and write it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <functional>

namespace vk {
class SceneObject;
}

namespace velkaro {

class SensorInputService;
class AimSolver;
class RangeGestureInput;
class WeaponState;
class WeaponController;
class BallisticsSystem;
class ScoreSystem;
class WeaponAudio;
class WeaponHaptics;
class WeaponView;
class VolumeButtonInput;

struct RangeSessionContext {
    using ShotHandler = std::function<void(vk::Vec3 point, vk::Vec3 normal)>;

    vk::Ref<vk::SceneObject> root;
    vk::Ref<SensorInputService> sensor;
    vk::Ref<AimSolver> aim;
    vk::Ref<RangeGestureInput> gestureInput;
    vk::Ref<WeaponState> weaponState;
    vk::Ref<WeaponController> weapon;
    vk::Ref<BallisticsSystem> ballistics;
    vk::Ref<ScoreSystem> scoreSystem;
    vk::Ref<WeaponAudio> weaponAudio;
    vk::Ref<WeaponHaptics> weaponHaptics;
    vk::Ref<WeaponView> weaponView;
    vk::Ref<VolumeButtonInput> input;
    ShotHandler roundShotHandler;
    vk::RoutineId roundTimerRoutine = 0;
    vk::Ref<vk::SceneObject> gameplayPauseOverlay;
    bool gameplayPauseActive = false;
    // The round asked to complete while paused (the tutorial's closing message runs on unscaled time):
    // the result waits for the resume rather than appearing under the pause.
    bool roundCompleteAwaitsResume = false;
};

} // namespace velkaro
