/*
 * Answers questions about the running round from the shared round, selection and HUD records,
 * without writing to them. The score check builds on both mode checks, so changing either also
 * changes when the score line shows.
 */
#include "UI/HudSessionQueries.h"

#include "Content/ContentState.h"
#include "Content/RoundRules.h"
#include "Content/RoundState.h"
#include "UI/HudState.h"
#include "UI/TargetMagnifierUi.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace velkaro::RuntimeBootstrap {

bool TryGetRoundTimerSeconds(float& remaining)
{
    // A timer that overshoots to -0.02 s reads as 0; the return value tells an expired timer from
    // a round without one.
    remaining = roundState.activeRoundUsesTimer ? std::max(roundState.activeRoundTimeRemainingSeconds, 0.0f) : 0.0f;
    return roundState.activeRoundUsesTimer;
}

bool IsTimedPlinkingRoundActive() { return roundState.gameStarted && IsTimedPlinkingLevel(contentState.selection.activeLevelDefinition.get()); }

bool IsCalibrationModeActive() { return roundState.gameStarted && contentState.selection.debugSightAdjustActive; }

bool ShouldShowGameplayScoreHud()
{
    if (!roundState.gameStarted || IsTimedPlinkingRoundActive() || IsCalibrationModeActive())
        return false;
    const vk::SceneObject* magnifier = hudState.magnifier.magnifierOverlay.Get();
    if (!magnifier || !magnifier->activeInHierarchy())
        return false;
    // Asked before the hold, so the score stays up after the player lets go, as long as the
    // overlay is active.
    const vk::SceneObject* panel = hudState.hud.roundCompletePanel.Get();
    if (panel && panel->activeInHierarchy())
        return true;
    return IsMagnifierTargetHeld();
}

} // namespace velkaro::RuntimeBootstrap
