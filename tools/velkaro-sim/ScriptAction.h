#pragma once
// The actions of velkaro-sim's script mode (ScriptCommand.cpp): one JSON object per line, chosen by
// its "do" member. Each action lives in a table that any file of the runner adds to with a static
// ScriptActionRegistration, so later modes (player actions such as "start" or "fire") need no edit of
// the dispatcher.
#include "OffscreenDrawing.h"

#include "engine/runtime/Engine.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace velkaro::sim {

struct ScriptContext {
    vk::Engine& engine;
    std::ostream& out;
    // Set by an action that was understood but could not be carried out (its goal not reached within
    // its frame limit): the run ends with exit code 1 instead of the usage error's 2.
    bool actionFailed = false;
    // The GL drawing of "screenshot", made at the first one and kept (it draws every frame from then on).
    std::unique_ptr<OffscreenDrawing> drawing;
    // One finger's stroke in screen pixels (origin at the bottom left), down at `from`, moved in `steps`
    // frames to `to`, lifted there.
    struct Stroke {
        vk::Vec2 from{0, 0}, to{0, 0};
        int steps = 0;
    };
    // Set while "plan" runs an action: the player's and the interface's actions find where their touch
    // would go and record their first stroke here instead of playing it, stepping no frames, so that a
    // browser can play the stroke with real touches.
    std::optional<Stroke>* plannedStroke = nullptr;
    // Prints one state line: frame, time, aim and raw orientation as Euler angles, touches, weapon.
    void PrintState();
};

// Carries out one line. Returns false with `error` set when the line's members are unusable, or with
// `actionFailed` also set when the action did not reach its goal.
using ScriptActionFn = bool (*)(ScriptContext& context, const nlohmann::json& line, std::string& error);

// How an action takes part in a recording (--record): a player action is written as its own line; input
// reaches the recording through the frames that read it; set-up lines at the head of a script are
// carried out before the application starts and are written by the recorder itself; reports are left out.
enum class ScriptActionKind { Player, Input, SetUp, Report };

struct ScriptActionRegistration {
    ScriptActionRegistration(const char* name, ScriptActionFn run, ScriptActionKind kind = ScriptActionKind::Player);
};

class InputRecorder;

// Carries out the script lines read from `in` (recording them when a recorder is given); `start` starts
// the application before the first line that is not a set-up line, or after the last line. Returns 0,
// 2 after a usage message naming the first bad line, or 1 naming the first action that failed.
int RunScriptLines(ScriptContext& context, std::istream& in, InputRecorder* recorder, const std::function<void()>& start);

} // namespace velkaro::sim
