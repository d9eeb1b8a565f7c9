#pragma once
// The round's shot timer and aim trainer. It times every shot from the start signal (the round's start
// when it runs against a clock, else the first moment the gun is ready to fire in the aiming pose),
// follows the muzzle's point on the target face every frame as the bullet would leave along it (gyro
// aim, tip control, sway and recoil, with the sight correction, without the random dispersion) and
// keeps, per shot, the path from 1.0 s before the break to 0.2 s after it with its hold and break
// movement. Scores come from the flight's resolution, in the order the shots broke. With a dry-fire
// gun (training magazine) each press that drops the hammer is recorded the same way, without a score.
//
// One per range session, created by the session under the range root after the camera rig (so its
// LateUpdate samples the gun after the rig and the view have posed it) and destroyed with it.
#include "Training/ShotRecord.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

#include <vector>

namespace velkaro {

class WeaponController;
class BallisticsSystem;
class ScoreSystem;
class WeaponState;
class RangeGestureInput;
struct BallisticsHitData;

class ShotTimer : public vk::Component {
public:
    static constexpr float TraceBeforeSeconds = 1.0f;
    static constexpr float TraceAfterSeconds = 0.2f;

    // Each reference given replaces the stored one. The face is the scored target's node.
    void Configure(WeaponController* controller, BallisticsSystem* ballistics, ScoreSystem* scores,
                   WeaponState* weaponState, RangeGestureInput* gestures, vk::SceneObject* face);
    // The start signal: shots are timed from now. Without one the timer starts itself at the first
    // ready moment.
    void StartSignal();
    // A drill's par time (seconds from the start signal); shots after it are marked. 0: none.
    void SetParSeconds(float seconds) { parSeconds_ = seconds; }
    float ParSeconds() const { return parSeconds_; }
    bool HasStarted() const { return started_; }
    float StartTime() const { return startTime_; }

    // Raised when the start signal is given and when the par time is reached (once each).
    vk::Event<> StartSignalled;
    vk::Event<> ParReached;
    // Raised after a shot has been added or its flight resolved.
    vk::Event<> ShotsChanged;

    const std::vector<ShotRecord>& Shots() const { return shots_; }
    float MeanSplitSeconds() const; // over the shots after the first; 0 with fewer than 2
    // Distance from the muzzle to the face at the last sample (metres), for the coaching thresholds.
    float DistanceMeters() const { return distanceMeters_; }

    // Where the ray meets the face, in metres right and up from its centre as the shooter sees it.
    static bool TryProjectOntoFace(const vk::Transform& face, vk::Vec3 origin, vk::Vec3 direction, vk::Vec2& point);
    // The world position of a face point, lifted `lift` metres towards the shooter.
    static vk::Vec3 FacePointToWorld(const vk::Transform& face, vk::Vec2 point, float lift);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Sample {
        float time;
        vk::Vec2 p;
    };
    void Attach();
    void Detach();
    bool TrySampleMuzzle(vk::Vec2& point);
    void HandleShotFired(vk::Vec3 origin, vk::Vec3 direction);
    void HandleDryFire();
    void AddBreak(vk::Vec3 origin, bool dryFire);
    void HandleShotResolved(const BallisticsHitData& data);
    bool IsReady() const;

    vk::Ref<WeaponController> controller_;
    vk::Ref<BallisticsSystem> ballistics_;
    vk::Ref<ScoreSystem> scores_;
    vk::Ref<WeaponState> weaponState_;
    vk::Ref<RangeGestureInput> gestures_;
    vk::Ref<vk::SceneObject> face_;
    vk::Ref<WeaponController> attachedController_;
    vk::Ref<BallisticsSystem> attachedBallistics_;
    vk::EventHandle shotHandle_ = 0, dryFireHandle_ = 0, resolvedHandle_ = 0;

    bool started_ = false;
    float startTime_ = 0;
    float parSeconds_ = 0;
    bool parReached_ = false;
    float distanceMeters_ = 0;
    std::vector<Sample> recent_;      // the last TraceBeforeSeconds of samples, oldest first
    std::vector<ShotRecord> shots_;
    std::vector<float> breakTimes_;   // game time of each shot's break
    std::size_t nextUnresolved_ = 0;
    int resolvedScore_ = 0, resolvedX_ = 0;
    std::size_t resolvedHits_ = 0;
};

} // namespace velkaro
