#pragma once
// The session's side of the shot timer (Training/ShotTimer.h): built with each range, started by the
// round's timer or by the gun's first ready moment, and shown in the result as the aim traces on the
// magnified target and the shot list with its summary and coaching line under it.
#include <vector>

namespace vk {
class SceneObject;
}

namespace velkaro {

class ShotTimer;
struct RangeSessionContext;
struct ShotRecord;

namespace RuntimeBootstrap {

// Under the range root; the round's clock starts it at once when `startNow`, else its first ready moment.
ShotTimer* BuildRoundShotTimer(vk::SceneObject* range, const RangeSessionContext& context, bool startNow);
// The running session's timer, or none.
ShotTimer* FindRoundShotTimer();
// The shots to store with the round (empty without a timer).
std::vector<ShotRecord> GetRoundShotRecords();
// Draws the traces on the target and fills "ShotTimerList" in the round-complete panel (bullseye result).
void ShowRoundShotTimerResult();
// Fills the shown result again with the timer's shots as they are now; nothing before it is shown.
void RefreshRoundShotTimerResult();

} // namespace RuntimeBootstrap
} // namespace velkaro
