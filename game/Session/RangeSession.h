#pragma once
// The range session: one round at the range, from the menu's start action through the round's rules,
// pause and the round-complete presentation back to the menu, recording the round on the way out.
// The operations share the components of the RangeSessionContext that BuildRuntimeScene created; the
// start action hands it in, the others find it through CurrentSessionContext().
#include "Session/RangeSessionContext.h"

#include <memory>

namespace velkaro::RuntimeBootstrap {

// The context of the running application (set by BuildRuntimeScene).
void SetSessionContext(std::shared_ptr<RangeSessionContext> context);
const std::shared_ptr<RangeSessionContext>& CurrentSessionContext();

// The start action handed to the menu. The menu sets targetDistance and debugSightAdjustActive first.
void StartRange(const std::shared_ptr<RangeSessionContext>& context);
// Leaves the session, records the round when it counts and shows the menu.
void EndRange();
// Ends the round by its rules and shows the round-complete presentation.
void RequestRoundComplete();
vk::Routine RunTimedRound(float limitSeconds);

void SetGameplayPauseState(bool paused);
void RequestGameplayPause();
void ResumeGameplay();
void ReturnToMenuFromPause();
void HandleGameplayBackGesture();
void BuildGameplayPauseUi();

void BeginRoundCompleteSequence();
void ShowRoundComplete();
void HideRoundComplete();
void HideRoundCompleteUi();
void SetVolumeTriggerCapture(bool enabled);
bool IsRoundCompletePanelVisible();
bool IsGameplayPaused();

} // namespace velkaro::RuntimeBootstrap
