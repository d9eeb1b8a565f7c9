/*
 * Times a round's shots and pairs each with the path its aim point took over the target face.
 * LateUpdate keeps a rolling buffer of muzzle samples; a break copies that buffer into a new
 * record, and later frames append the recoil to it. Scoring arrives separately, when a flight
 * resolves, and goes to the oldest live shot still waiting. shots_ and breakTimes_ share their
 * indices and must grow together. The event subscriptions follow the enabled state and the objects
 * last given to Configure.
 */
#include "Training/ShotTimer.h"

#include "Input/RangeGestureInput.h"
#include "Targets/ScoreSystem.h"
#include "Training/AimTraceMetrics.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/SightCalibration.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace velkaro {
namespace {

// Right and up as the shooter sees the face, whichever way its node is turned.
void FaceAxes(const vk::Transform& face, vk::Vec3& right, vk::Vec3& up, vk::Vec3& towardShooter)
{
    // An axis that points against the shooter's view is flipped, so a face turned 180 degrees
    // about its up axis, with right() at (-1, 0, 0), still yields (1, 0, 0). The shooter is taken
    // to stand on the face's negative z side.
    right = glm::dot(face.right(), vk::Vec3(1, 0, 0)) >= 0 ? face.right() : -face.right();
    up = glm::dot(face.up(), vk::Vec3(0, 1, 0)) >= 0 ? face.up() : -face.up();
    towardShooter = glm::dot(face.forward(), vk::Vec3(0, 0, -1)) >= 0 ? face.forward() : -face.forward();
}

} // namespace

void ShotTimer::Configure(WeaponController* controller, BallisticsSystem* ballistics, ScoreSystem* scores,
                          WeaponState* weaponState, RangeGestureInput* gestures, vk::SceneObject* face)
{
    if (controller)
        controller_ = controller;
    if (ballistics)
        ballistics_ = ballistics;
    if (scores)
        scores_ = scores;
    if (weaponState)
        weaponState_ = weaponState;
    if (gestures)
        gestures_ = gestures;
    if (face)
        face_ = face;
    // The running totals at this moment become the baseline, so earlier points are not credited to
    // the next shot: with Score at 40 here and 49 after the first flight, that shot gets 9.
    if (ScoreSystem* s = scores_.Get()) {
        resolvedScore_ = s->Score;
        resolvedX_ = s->XCount;
        resolvedHits_ = s->hitPositions.size();
    }
    // OnEnable may have run before the references were set, so the subscriptions are made or moved
    // here as well.
    if (enabled() && gameObject()->activeInHierarchy())
        Attach();
}

// Another call moves the time base and arms the par time anew, while shots already recorded keep
// their times. The state is set before the event so that listeners read the new start time.
void ShotTimer::StartSignal()
{
    started_ = true;
    startTime_ = static_cast<float>(time().time);
    parReached_ = false;
    StartSignalled.Invoke();
}

void ShotTimer::OnEnable() { Attach(); }
void ShotTimer::OnDisable() { Detach(); }

// Can be called repeatedly: a subscription is renewed only if its source changed or its handle is
// 0, so a shot is not recorded twice.
void ShotTimer::Attach()
{
    if (attachedController_.Get() != controller_.Get() || !shotHandle_) {
        // This drops the resolution handler too; the block below then adds it again.
        Detach();
        if (WeaponController* c = controller_.Get()) {
            shotHandle_ = c->ShotFired.Add([this](vk::Vec3 o, vk::Vec3 d) { HandleShotFired(o, d); });
            dryFireHandle_ = c->DryFire.Add([this] { HandleDryFire(); });
            attachedController_ = c;
        }
    }
    if (attachedBallistics_.Get() != ballistics_.Get() || !resolvedHandle_) {
        if (BallisticsSystem* b = attachedBallistics_.Get(); b && resolvedHandle_)
            b->ShotResolved.Remove(resolvedHandle_);
        resolvedHandle_ = 0;
        if (BallisticsSystem* b = ballistics_.Get()) {
            resolvedHandle_ = b->ShotResolved.Add([this](const BallisticsHitData& data) { HandleShotResolved(data); });
            attachedBallistics_ = b;
        }
    }
}

// Handlers are removed from the objects they were added to, since Configure may already have put
// others in controller_ and ballistics_.
void ShotTimer::Detach()
{
    if (WeaponController* c = attachedController_.Get(); c && shotHandle_) {
        c->ShotFired.Remove(shotHandle_);
        c->DryFire.Remove(dryFireHandle_);
    }
    if (BallisticsSystem* b = attachedBallistics_.Get(); b && resolvedHandle_)
        b->ShotResolved.Remove(resolvedHandle_);
    shotHandle_ = dryFireHandle_ = resolvedHandle_ = 0;
    attachedController_ = nullptr;
    attachedBallistics_ = nullptr;
}

bool ShotTimer::TryProjectOntoFace(const vk::Transform& face, vk::Vec3 origin, vk::Vec3 direction, vk::Vec2& point)
{
    vk::Vec3 right, up, normal;
    FaceAxes(face, right, up, normal);
    // The normal points at the shooter, so a ray towards the face gives a negative value. With the
    // face at z = 10, the origin at z = 0 and direction (0, 0, 1), along is -1 and distance is -10
    // / -1 = 10.
    const float along = glm::dot(direction, normal);
    if (along > -1e-4f) // not heading towards the face
        return false;
    const float distance = glm::dot(face.position() - origin, normal) / along;
    // The negated comparison rejects NaN along with a face behind the origin.
    if (!(distance > 0) || !std::isfinite(distance))
        return false;
    const vk::Vec3 hit = origin + direction * distance - face.position();
    point = {glm::dot(hit, right), glm::dot(hit, up)};
    return true;
}

vk::Vec3 ShotTimer::FacePointToWorld(const vk::Transform& face, vk::Vec2 point, float lift)
{
    vk::Vec3 right, up, normal;
    FaceAxes(face, right, up, normal);
    return face.position() + right * point.x + up * point.y + normal * lift;
}

bool ShotTimer::TrySampleMuzzle(vk::Vec2& point)
{
    const WeaponController* controller = controller_.Get();
    const vk::SceneObject* face = face_.Get();
    const vk::SceneObject* muzzle = controller ? controller->muzzle.Get() : nullptr;
    if (!face || !muzzle)
        return false;
    const vk::Transform& m = muzzle->transform();
    if (!TryProjectOntoFace(face->transform(), m.position(), SightCalibration::Apply(m.forward()), point))
        return false;
    // Measured to the face's centre, not to the aim point; a failed sample leaves the last value
    // standing.
    distanceMeters_ = glm::length(face->transform().position() - m.position());
    return true;
}

bool ShotTimer::IsReady() const
{
    const WeaponState* weapon = weaponState_.Get();
    const RangeGestureInput* gestures = gestures_.Get();
    return weapon && weapon->IsReadyToFire() && !(gestures && gestures->IsGunRotated());
}

void ShotTimer::LateUpdate()
{
    const float now = static_cast<float>(time().time);
    if (!started_ && IsReady())
        StartSignal();
    // Checked ahead of the early returns below, so the par time is signalled even while the gun is
    // side-on.
    if (started_ && parSeconds_ > 0 && !parReached_ && now - startTime_ >= parSeconds_ - 1e-4f) {
        parReached_ = true;
        ParReached.Invoke();
    }
    // Side-on in the operation pose the muzzle points nowhere a shot could go: a trace starts afresh
    // once the gun is back in the aiming pose.
    if (const RangeGestureInput* gestures = gestures_.Get(); gestures && gestures->IsGunRotated()) {
        recent_.clear();
        return;
    }
    vk::Vec2 point;
    if (!TrySampleMuzzle(point))
        return;
    while (!recent_.empty() && recent_.front().time < now - TraceBeforeSeconds - 1e-4f)
        recent_.erase(recent_.begin());
    recent_.push_back({now, point});
    // The recoil after each recent break.
    for (std::size_t i = shots_.size(); i-- > 0;) {
        // The loop runs from the newest shot back. Break times rise with the index, so the first
        // shot past the window ends it: 0.15 s after a break still adds a point, 0.25 s does not.
        const float since = now - breakTimes_[i];
        if (since > TraceAfterSeconds + 1e-4f)
            break;
        shots_[i].trace.push_back({since, point});
    }
}

void ShotTimer::HandleShotFired(vk::Vec3 origin, vk::Vec3) { AddBreak(origin, false); }

void ShotTimer::HandleDryFire()
{
    // A click on an empty chamber of a loaded gun is no shot; only dry-fire practice presses count.
    const WeaponState* weapon = weaponState_.Get();
    const WeaponController* controller = controller_.Get();
    if (!weapon || !weapon->trainingMagazine || !controller)
        return;
    const vk::SceneObject* muzzle = controller->muzzle.Get();
    AddBreak(muzzle ? muzzle->transform().position() : controller->transform().position(), true);
}

void ShotTimer::AddBreak(vk::Vec3 origin, bool dryFire)
{
    const float now = static_cast<float>(time().time);
    // A break before any signal starts the clock itself and so gets time 0.
    if (!started_)
        StartSignal();
    ShotRecord shot;
    shot.number = static_cast<int>(shots_.size()) + 1;
    shot.timeSeconds = now - startTime_;
    // With the start at 10.00 and breaks at 11.84 and 12.82, the times are 1.84 and 2.82 and the
    // splits 1.84 and 0.98.
    shot.splitSeconds = shots_.empty() ? shot.timeSeconds : now - breakTimes_.back();
    shot.afterPar = parSeconds_ > 0 && shot.timeSeconds > parSeconds_ + 1e-4f;
    shot.dryFire = shot.resolved = dryFire;
    shot.trace.reserve(recent_.size() + 24);
    // The window is tested again because LateUpdate trims the buffer only when it gets a sample,
    // so older points can remain. A sample with the break's own time is left out, as the break
    // point added below takes t = 0.
    for (const Sample& s : recent_)
        if (s.time >= now - TraceBeforeSeconds - 1e-4f && s.time < now)
            shot.trace.push_back({s.time - now, s.p});
    // The line the bullet leaves along (or would, at a dry press): the muzzle as it was at the break,
    // before the recoil the other listeners may already have applied.
    const WeaponController* controller = controller_.Get();
    const vk::SceneObject* face = face_.Get();
    // If the line misses the face, breakIndex stays -1 and marks the record as having no usable
    // trace, even though LateUpdate may still append recoil points to it.
    vk::Vec2 point;
    if (controller && face && TryProjectOntoFace(face->transform(), origin, controller->lastShotAimDirection, point)) {
        shot.trace.push_back({0, point});
        shot.breakIndex = static_cast<int>(shot.trace.size()) - 1;
        shot.holdMeters = AimTraceMetrics::MeasureHold(shot.trace, shot.breakIndex);
        const vk::Vec2 move = AimTraceMetrics::MeasureBreakMovement(shot.trace, shot.breakIndex);
        shot.breakMoveMeters = std::sqrt(move.x * move.x + move.y * move.y);
        if (shot.breakMoveMeters > 1e-6f)
            shot.breakMoveDirection = move / shot.breakMoveMeters;
    }
    // Both lists must have grown before the event, as listeners may read the shots from it.
    shots_.push_back(std::move(shot));
    breakTimes_.push_back(now);
    ShotsChanged.Invoke();
}

void ShotTimer::HandleShotResolved(const BallisticsHitData& data)
{
    // Dry presses have no flight and are passed over: after live, dry, live, the second resolution
    // goes to the third record.
    while (nextUnresolved_ < shots_.size() && shots_[nextUnresolved_].dryFire)
        ++nextUnresolved_;
    if (nextUnresolved_ >= shots_.size())
        return;
    ShotRecord& shot = shots_[nextUnresolved_++];
    shot.resolved = true;
    if (const ScoreSystem* s = scores_.Get()) {
        // ScoreSystem holds running totals, so this shot's part is their growth since the last
        // resolution. The baseline then moves up for the next one.
        shot.score = s->Score - resolvedScore_;
        shot.isX = s->XCount > resolvedX_;
        shot.onTarget = s->hitPositions.size() > resolvedHits_;
        resolvedScore_ = s->Score;
        resolvedX_ = s->XCount;
        resolvedHits_ = s->hitPositions.size();
    }
    if (shot.onTarget && data.DidHit)
        if (const vk::SceneObject* face = face_.Get()) {
            vk::Vec3 right, up, normal;
            FaceAxes(face->transform(), right, up, normal);
            const vk::Vec3 d = data.HitInfo.point - face->transform().position();
            shot.hitPoint = {glm::dot(d, right), glm::dot(d, up)};
            shot.hasHitPoint = true;
        }
    ShotsChanged.Invoke();
}

// The first split runs from the start signal and is left out: splits of 1.84, 0.98 and 1.02 give
// (0.98 + 1.02) / 2 = 1.00.
float ShotTimer::MeanSplitSeconds() const
{
    if (shots_.size() < 2)
        return 0;
    float sum = 0;
    for (std::size_t i = 1; i < shots_.size(); ++i)
        sum += shots_[i].splitSeconds;
    return sum / static_cast<float>(shots_.size() - 1);
}

} // namespace velkaro
