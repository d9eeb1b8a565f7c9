#pragma once
// The small questions the heads-up display asks about the running round, answered from the round's
// record (RoundState.h, written by the range session) and the selection.
namespace velkaro::RuntimeBootstrap {

// Whether the round uses a timer; remaining = max(time left, 0), 0 without a timer.
bool TryGetRoundTimerSeconds(float& remaining);
bool IsTimedPlinkingRoundActive();
bool IsCalibrationModeActive();
// Whether the magnified target's score line shows: never without a session, on a timed plinking level,
// in calibration mode or without a visible magnifier overlay; otherwise while the round-complete panel
// shows, else while the magnified view is held.
bool ShouldShowGameplayScoreHud();

} // namespace velkaro::RuntimeBootstrap
