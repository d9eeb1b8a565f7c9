#pragma once
// The gun on its own for the modes that picture it (--view-shot, --arms-shots): the start-up's weapon
// components, a plain lit lane and the weapon's camera rig. The mode sets the pose and works the gun;
// the scene owns everything built here.
#include "Camera/CameraRigBuilder.h"
#include "Input/RangeGestureInput.h"

#include <memory>
#include <optional>
#include <string>

namespace vk {
class Scene;
class Transform;
} // namespace vk

namespace velkaro {
class AimSolver;
class SensorInputService;
class WeaponController;
struct WeaponDefinition;
class WeaponState;
class WeaponView;
} // namespace velkaro

namespace velkaro::sim {

// Gestures whose operation pose is set directly, where the player would swipe.
class PosedGestureInput : public RangeGestureInput {
public:
    void Pose(bool rotated, GunSide side)
    {
        isGunRotated_ = rotated;
        rotationSide_ = side;
    }
};

struct GunStage {
    std::shared_ptr<WeaponDefinition> definition;
    SensorInputService* sensor = nullptr;
    AimSolver* aim = nullptr;
    WeaponState* state = nullptr;
    WeaponController* controller = nullptr;
    WeaponView* view = nullptr;
    vk::Transform* lane = nullptr; // the lane's root, for what a mode adds to it
    CameraRigBuildResult rig;

    // Once the start-up has run (SimSession::StartWithoutMenu): picks the weapon (weaponId absent: the menu's) and
    // finds the weapon components. 0 when ready, else the exit code after a message on stderr (2: no
    // such weapon, 1: the start-up components are missing).
    int Open(vk::Scene& scene, const std::optional<std::string>& weaponId);
    // Builds the lane (a floor for casings and magazines to land on, walls, a bench under the gun, room
    // lights) and the weapon's camera rig.
    void Build(vk::Scene& scene);
    // Gives the rig's gun to the view, posed by `gestures`. Call once the weapon state is set up: the view
    // takes the hammer and magazine from it at once.
    void MountGun(RangeGestureInput* gestures);
};

} // namespace velkaro::sim
