#pragma once
// The running round and the last one's result. Written by the range session (Session/RangeSession.h)
// only; kept here, below the display that shows it (the timer, the score line, the tutorial), and
// reached by the session as RuntimeBootstrap::state.round. The session's ResetState clears it.
#include <string>

namespace velkaro {

struct RoundState {
    bool gameStarted = false;
    int lastScore = -1;
    int lastXCount = 0;
    bool lastRoundWasTimedPlinking = false;
    bool activeRoundUsesTimer = false;
    float activeRoundTimeLimitSeconds = 0, activeRoundTimeRemainingSeconds = 0;
    std::string activeRoundTimeProfileLabel;
    float activeRoundStartedAtTime = 0;
    bool activeRoundCompletedByRules = false;
    bool roundCompleteSequenceActive = false;
};

namespace RuntimeBootstrap {

inline RoundState roundState;

} // namespace RuntimeBootstrap
} // namespace velkaro
