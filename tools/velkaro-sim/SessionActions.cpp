// Script actions that drive a session the way the menu and the player's buttons do:
//   {"do":"select","weapon":ID,"level":ID,"target":ID,"distanceYards":N,"timeProfile":I,"plinkingCount":N,"calibration":b}
//   {"do":"start"}     the menu's start action
//   {"do":"volume"[,"key":"VolumeUp"|"VolumeDown"][,"frames":N]}   one forwarded volume-key press (the
//                      trigger), then N frames (2 unless given: until the shot is taken)
//   {"do":"pause"}, {"do":"resume"}, {"do":"back"} (the system back key), {"do":"endRange"} (the result's menu button)
// and the session's members of every state line (with the tutorial's step and message while it runs).
#include "ScriptAction.h"
#include "SimSession.h"

#include "Content/DrillCatalog.h"
#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Content/PlinkingSelection.h"
#include "Content/RangeLevelDefinition.h"
#include "Content/RoundRules.h"
#include "Content/TargetDefinition.h"
#include "Content/TimeProfiles.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "History/RoundHistory.h"
#include "Input/RangeGestureInput.h"
#include "Session/RangeSession.h"
#include "Session/RoundShotTimer.h"
#include "Session/RuntimeBootstrap.h"
#include "Targets/ScoreSystem.h"
#include "Training/AimTraceMetrics.h"
#include "Training/ShotTimer.h"
#include "UI/GameplayTutorialOverlay.h"
#include "Weapons/WeaponState.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

using RuntimeBootstrap::state;

// Reads one optional id member of a select line and hands it to apply. A missing key counts as
// success and leaves that part of the selection as it was, so a line names only what it changes.
// On false, error is filled in both for a value that is not a string and for an id that apply
// turned down.
bool SelectById(const nlohmann::json& line, const char* key, std::string& error, auto&& apply)
{
    const auto it = line.find(key);
    if (it == line.end())
        return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" must be a string";
        return false;
    }
    if (!apply(it->get<std::string>())) {
        error = std::string("no ") + key + " \"" + it->get<std::string>() + "\"";
        return false;
    }
    return true;
}

// The members are applied in the fixed order below, whatever order the line lists them in. Each
// takes effect at once and nothing is rolled back: a line with a known weapon and an unknown level
// fails with the new weapon already selected.
bool RunSelect(ScriptContext&, const nlohmann::json& line, std::string& error)
{
    if (state.round.gameStarted) {
        error = "select needs the menu (a round is running)";
        return false;
    }
    // The chain stops at the first failure, so error keeps that member's message and the later ids
    // are not tried. The target comes after the level because its options are those of the active
    // level.
    const bool ok =
        SelectById(line, "weapon", error, [](const std::string& id) { return RuntimeBootstrap::TrySelectActiveWeaponById(id); }) &&
        SelectById(line, "level", error, [](const std::string& id) {
            for (const auto& level : state.catalog.availableLevels)
                if (level && IdsMatch(level->levelId, id)) {
                    // Choosing a level drops the drill set before it. A "drill" in the same line
                    // is read after this step, so it is not lost.
                    RuntimeBootstrap::SetActiveDrill(nullptr);
                    RuntimeBootstrap::SetActiveLevelDefinition(level);
                    // This works from the active level, so it has to follow the call that sets it.
                    // A "target" in the same line is applied later, over the target aligned here.
                    RuntimeBootstrap::AlignActiveTargetWithLevel();
                    RuntimeBootstrap::ApplyLevelDistanceDefaults();
                    return true;
                }
            return false;
        }) &&
        SelectById(line, "drill", error, [](const std::string& id) {
            // An unknown id and a drill that SetActiveDrill turns down both end as the same "no
            // drill" message.
            const auto drill = RuntimeBootstrap::FindDrillById(id);
            return drill && RuntimeBootstrap::SetActiveDrill(drill);
        }) &&
        SelectById(line, "target", error, [](const std::string& id) {
            // Only the targets offered for the active level are searched, so an id that belongs to
            // another level's options is reported as unknown.
            for (const auto& target : RuntimeBootstrap::GetTargetOptionsForActiveLevel())
                if (target && IdsMatch(target->targetId, id)) {
                    RuntimeBootstrap::SetActiveTargetDefinition(target);
                    return true;
                }
            return false;
        });
    if (!ok)
        return false;
    if (const auto it = line.find("distanceYards"); it != line.end()) {
        if (!it->is_number()) {
            error = "\"distanceYards\" must be a number";
            return false;
        }
        // Scripts give yards while the selection takes meters: 25 yards become 22.86 m.
        RuntimeBootstrap::SelectTargetDistance(it->get<float>() * RuntimeBootstrap::YardToMeters);
        RuntimeBootstrap::ApplyLevelDistanceDefaults();
    }
    if (const auto it = line.find("timeProfile"); it != line.end()) {
        // The JSON type decides, not the value: 2 passes, while 2.0 is stored as a floating-point
        // number and is refused.
        if (!it->is_number_integer()) {
            error = "\"timeProfile\" must be a whole number";
            return false;
        }
        RuntimeBootstrap::SetSelectedTimeProfileIndexForLevel(it->get<int>(), state.selection.activeLevelDefinition.get());
    }
    if (const auto it = line.find("plinkingCount"); it != line.end()) {
        if (!it->is_number_integer()) {
            error = "\"plinkingCount\" must be a whole number";
            return false;
        }
        // This tests the level that is active by now, so one line can choose a timed plinking
        // level and its count together.
        if (!RuntimeBootstrap::IsTimedPlinkingLevel()) {
            error = "\"plinkingCount\" applies to timed plinking levels";
            return false;
        }
        RuntimeBootstrap::SelectFirstTimedPlinkingTargets(it->get<int>());
    }
    if (const auto it = line.find("calibration"); it != line.end()) {
        if (!it->is_boolean()) {
            error = "\"calibration\" must be true or false";
            return false;
        }
        // True also selects 25 yards, and since this is the last step it replaces a
        // "distanceYards" given in the same line. False leaves the distance alone.
        RuntimeBootstrap::SelectCalibrationRound(it->get<bool>());
        if (it->get<bool>())
            RuntimeBootstrap::SelectTargetDistance(25 * RuntimeBootstrap::YardToMeters);
    }
    return true;
}

// Starts the round with the current session context and steps one frame, so the caller gets the
// session back with a frame of the round behind it.
bool RunStart(ScriptContext& context, const nlohmann::json&, std::string& error)
{
    if (state.round.gameStarted) {
        error = "a round is already running";
        return false;
    }
    // The start button lives on the menu, which start-up shows once the display has settled; a start
    // before it would have the menu appear over the round.
    for (int frame = 0; !state.scene.activeMenu && frame < 600; ++frame)
        context.engine.RunFrames(1, SimSession::FrameDelta);
    // Without a menu this point is reached only after 600 frames. Of the failures in these actions
    // only this one sets actionFailed: the line was valid, but the program did not get to where
    // the start could be made.
    if (!state.scene.activeMenu) {
        context.actionFailed = true;
        error = "the menu did not show";
        return false;
    }
    RuntimeBootstrap::StartRange(RuntimeBootstrap::CurrentSessionContext());
    context.engine.RunFrames(1, SimSession::FrameDelta);
    return true;
}

// Both optional members are checked before the message is posted, so a refused line sends no key
// press. With "frames" at 0 the press is posted but no frame runs here, and it waits for the next
// action that steps the engine.
bool RunVolume(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    const auto keyMember = line.find("key");
    // A key of the wrong type is turned into a value that matches neither name, so the one check
    // below refuses it along with unknown names.
    const std::string key = keyMember == line.end() ? "VolumeUp" : keyMember->is_string() ? keyMember->get<std::string>() : "";
    const auto frames = line.find("frames");
    // The count is compared as long long, so 3000000000 is refused as too large instead of being
    // narrowed to an int first. After this check the later read as int cannot overflow.
    if ((key != "VolumeUp" && key != "VolumeDown") ||
        (frames != line.end() && (!frames->is_number_integer() || frames->get<long long>() < 0 || frames->get<long long>() > 1000))) {
        error = "\"key\" must be VolumeUp or VolumeDown and \"frames\" a whole number from 0 to 1000";
        return false;
    }
    context.engine.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", key);
    // The bridge takes the press in the next frame and the controller acts on it in the frame after.
    context.engine.RunFrames(frames != line.end() ? frames->get<int>() : 2, SimSession::FrameDelta);
    return true;
}

// The call only makes a request, so one frame is run to give the session a chance to act on it
// before the next state is read. The action reports success whether or not a round is running.
bool RunPause(ScriptContext& context, const nlohmann::json&, std::string&)
{
    RuntimeBootstrap::RequestGameplayPause();
    context.engine.RunFrames(1, SimSession::FrameDelta);
    return true;
}

// Like pause, this does not check the current state: a resume while nothing is paused is passed on
// and still counts as success.
bool RunResume(ScriptContext& context, const nlohmann::json&, std::string&)
{
    RuntimeBootstrap::ResumeGameplay();
    context.engine.RunFrames(1, SimSession::FrameDelta);
    return true;
}

// Press and release get a frame each, so code that looks at the keys once per frame sees both
// changes. Without the release the key would stay down, and the next back would not be a new
// press.
bool RunBack(ScriptContext& context, const nlohmann::json&, std::string&)
{
    context.engine.input().QueueKey(vk::Key::Escape, true);
    context.engine.RunFrames(1, SimSession::FrameDelta);
    context.engine.input().QueueKey(vk::Key::Escape, false);
    context.engine.RunFrames(1, SimSession::FrameDelta);
    return true;
}

// Goes through the button's own onClick, so the script runs the same handlers as a player's tap.
// The button and the visible panel are checked separately, because having the button does not
// prove that the panel is showing.
bool RunEndRange(ScriptContext& context, const nlohmann::json&, std::string& error)
{
    vk::Button* button = state.hud.roundCompleteMenuButton.Get();
    if (!RuntimeBootstrap::IsRoundCompletePanelVisible() || !button) {
        error = "the round-complete panel is not showing";
        return false;
    }
    button->onClick.Invoke();
    context.engine.RunFrames(1, SimSession::FrameDelta);
    return true;
}

// These objects register the functions while they are constructed, during static initialization,
// which is why nothing here calls the Run functions directly. The string is the value a line gives
// in "do".
ScriptActionRegistration selectAction("select", &RunSelect);
ScriptActionRegistration startAction("start", &RunStart);
ScriptActionRegistration volumeAction("volume", &RunVolume);
ScriptActionRegistration pauseAction("pause", &RunPause);
ScriptActionRegistration resumeAction("resume", &RunResume);
ScriptActionRegistration backAction("back", &RunBack);
ScriptActionRegistration endRangeAction("endRange", &RunEndRange);

// Rounds to steps of 1/scale: 1.23456 becomes 1.235 with the default, and 12.34 becomes 12.3 with
// a scale of 10. Adding 0.0 turns a negative zero into a plain one, so -0.0001 is not written as
// -0.0.
double Rounded(double v, double scale = 1000.0) { return std::round(v * scale) / scale + 0.0; }

} // namespace

// Members are written in the order of the code, which ordered_json keeps. Where a source object is
// missing, its members are left out instead of written as null, so a reader of the line has to
// allow for absent keys.
void AppendSessionState(nlohmann::ordered_json& line, vk::Scene& scene)
{
    // The order of the tests decides when several conditions hold: a pause during a cease-fire
    // reports "paused". Outside a round the answer stays "menu", whatever the panels say.
    const char* screen = "menu";
    if (state.round.gameStarted)
        screen = RuntimeBootstrap::IsGameplayPaused()                        ? "paused"
                 : RuntimeBootstrap::IsRoundCompletePanelVisible()             ? "roundComplete"
                 : state.hud.ceaseFireOverlay && state.hud.ceaseFireOverlay->activeSelf() ? "ceaseFire"
                                                                                 : "range";
    line["screen"] = screen;
    if (const ScoreSystem* score = scene.FindObjectOfType<ScoreSystem>(true)) {
        line["score"] = score->Score;
        line["xCount"] = score->XCount;
        line["groupInches"] = Rounded(score->GroupInches);
        line["hasGroup"] = score->HasGroup();
        line["displayScore"] = score->DisplayScore();
    }
    line["usesTimer"] = state.round.activeRoundUsesTimer;
    line["timeRemaining"] = Rounded(state.round.activeRoundTimeRemainingSeconds);
    const RangeGestureInput* gestures = scene.FindObjectOfType<RangeGestureInput>(true);
    // False also covers a scene that has no gesture input.
    line["gunRotated"] = gestures && gestures->IsGunRotated();
    if (const WeaponState* weapon = scene.FindObjectOfType<WeaponState>(true); weapon && weapon->trainingMagazine)
        line["dryFire"] = true;
    if (const GameplayTutorialOverlay* tutorial = scene.FindObjectOfType<GameplayTutorialOverlay>()) {
        line["tutorialStep"] = static_cast<int>(tutorial->Step());
        line["tutorialMessage"] = tutorial->CurrentMessage();
    }
    // The path must match the names in the HUD's hierarchy. If an object along it is renamed, the
    // member silently disappears from the line.
    if (const vk::SceneObject* hud = state.scene.activeHud.Get())
        if (const vk::Transform* label = hud->transform().Find("HudSafeArea/HudContentRoot/BottomBar/BackButton/Label"))
            if (const vk::Text* text = label->gameObject().GetComponent<vk::Text>())
                line["hudBackLabel"] = text->text;
    // The list is written only during a round. A round without shots so far gives an empty array,
    // which differs from the missing key outside a round.
    if (const ShotTimer* timer = RuntimeBootstrap::FindRoundShotTimer(); timer && state.round.gameStarted) {
        const auto target = RuntimeBootstrap::GetResolvedGameplayTargetDefinition();
        // Without a resolved target the shots count as ring scored, so their score goes under
        // "ring" and not "points".
        const bool ringScored = !target || target->scoringMode == TargetScoringMode::RingScore;
        nlohmann::ordered_json shots = nlohmann::ordered_json::array();
        for (const ShotRecord& shot : timer->Shots()) {
            nlohmann::ordered_json s;
            s["time"] = Rounded(shot.timeSeconds);
            s["split"] = Rounded(shot.splitSeconds);
            // A shot gets at most one of these keys. One that is neither dry nor resolved yet
            // carries no score key, which keeps it apart from a resolved shot that scored 0.
            if (shot.dryFire)
                s["dryFire"] = true;
            else if (shot.resolved)
                s[ringScored ? "ring" : "points"] = shot.score;
            // Meters become millimeters with one decimal: 0.01234 m is written as 12.3.
            s["hold"] = Rounded(shot.holdMeters * 1000.0, 10);
            s["breakMove"] = {{"mm", Rounded(shot.breakMoveMeters * 1000.0, 10)},
                              {"clock", AimTraceMetrics::ClockPosition(shot.breakMoveDirection)}};
            if (shot.afterPar)
                s["afterPar"] = true;
            shots.push_back(std::move(s));
        }
        line["shots"] = std::move(shots);
    }
    if (const auto drill = RuntimeBootstrap::GetActiveDrill())
        line["drill"] = drill->drillId;
    line["lastScore"] = state.round.lastScore;
    // The history is loaded again for each state line, and the count is the size of that result.
    line["historyCount"] = RuntimeBootstrap::LoadRoundHistory().size();
}

} // namespace velkaro::sim
