// Script mode: start the application headless and drive it from JSON Lines of input events.
//   velkaro-sim --script FILE [--state] [--data-dir DIR]      (FILE "-" reads standard input)
//   velkaro-sim --state [--data-dir DIR] < script.jsonl
// Lines: {"do":"frames","n":N}, {"do":"touch","id":0,"phase":"began","x":px,"y":px},
// {"do":"key","key":"Escape"[,"pressed":true|false]}, {"do":"mouse","x":px,"y":px[,"button":0,"pressed":b]},
// {"do":"mouse","dx":px,"dy":px} (a captured pointer's motion),
// {"do":"attitude","euler":[x,y,z]} or {"do":"attitude","quat":[x,y,z,w]}, {"do":"state"}.
// Blank lines and lines starting with '#' are skipped. --state prints a state line after the last line.
// --record OUT writes the session as a script that replays to the same state (InputRecorder.h); the
// set-up lines at the head of a script (seed, settings, screen: ReplayActions.cpp) run before the
// application starts.
#include "InputRecorder.h"
#include "ScriptAction.h"
#include "SimCommand.h"
#include "SimSession.h"

#include "Input/AimSolver.h"
#include "Input/SensorInputService.h"
#include "Session/RuntimeBootstrap.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

// What the table keeps for a "do" name. The kind does not change how `run` is called; RunLines
// uses it to decide when the application starts and what a recording receives.
struct RegisteredAction {
    ScriptActionFn run;
    ScriptActionKind kind;
};

// The map lives inside the function because registrations in other source files run during static
// initialisation, in no fixed order between files. The first call creates it, whichever file comes
// first; a plain global could be used before it was constructed.
std::map<std::string, RegisteredAction>& Actions()
{
    static std::map<std::string, RegisteredAction> actions;
    return actions;
}

// Gives degrees to three decimals, so tiny float differences do not show up when state lines are
// compared. For example 12.34567 becomes 12.346 and -0.0004 becomes 0.
nlohmann::ordered_json EulerJson(const vk::Quat& q)
{
    const vk::Vec3 e = vk::math::EulerAngles(q);
    // Adding 0 turns a -0 into 0.
    auto round = [](float v) { return std::round(double(v) * 1000.0) / 1000.0 + 0.0; };
    return nlohmann::ordered_json::array({round(e.x), round(e.y), round(e.z)});
}

// Takes whole numbers and fractions alike, but not a number in quotes. On failure `out` keeps its
// value, so a caller's default survives.
bool ReadNumber(const nlohmann::json& line, const char* name, float& out, std::string& error)
{
    const auto it = line.find(name);
    if (it == line.end() || !it->is_number()) {
        error = std::string("\"") + name + "\" must be a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

// `out` must have room for `size` floats, and the array must have exactly that many. Elements are
// copied as they are checked, so after a failure the first ones may already be overwritten;
// callers give up at that point.
bool ReadVector(const nlohmann::json& line, const char* name, size_t size, float* out, std::string& error)
{
    const auto it = line.find(name);
    if (it == line.end() || !it->is_array() || it->size() != size) {
        error = std::string("\"") + name + "\" must be an array of " + std::to_string(size) + " numbers";
        return false;
    }
    for (size_t i = 0; i < size; ++i) {
        if (!(*it)[i].is_number()) {
            error = std::string("\"") + name + "\" must be an array of " + std::to_string(size) + " numbers";
            return false;
        }
        out[i] = (*it)[i].get<float>();
    }
    return true;
}

// Steps the engine, which is when queued input gets read. Without "n" it steps one frame; 0 is
// accepted.
bool RunFramesAction(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    int n = 1;
    if (const auto it = line.find("n"); it != line.end()) {
        // The range is tested in long long before the value is narrowed to int, so a huge number
        // is refused and not cut down to some other count.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 10000000) {
            error = "\"n\" must be a whole number of frames, 0 or more";
            return false;
        }
        n = it->get<int>();
    }
    // A recorded frame keeps the delta it had.
    float dt = SimSession::FrameDelta;
    // A "dt" that is not a number and one out of range end in the same message, which replaces the
    // one ReadNumber set.
    if (line.contains("dt") && (!ReadNumber(line, "dt", dt, error) || !(dt >= 0 && dt <= 1))) {
        error = "\"dt\" must be a number of seconds from 0 to 1";
        return false;
    }
    context.engine.RunFrames(n, dt);
    return true;
}

// Only queues the touch; a later frame has to run before the game sees it. Every member is checked
// before anything is queued, so a bad line leaves no half-made touch behind.
bool RunTouchAction(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    static const std::map<std::string, vk::TouchPhase> phases{{"began", vk::TouchPhase::Began},
                                                              {"moved", vk::TouchPhase::Moved},
                                                              {"stationary", vk::TouchPhase::Stationary},
                                                              {"ended", vk::TouchPhase::Ended},
                                                              {"canceled", vk::TouchPhase::Canceled}};
    const auto id = line.find("id");
    // "id" may be left out and then means finger 0, but one that is given has to be a whole
    // number.
    if (id != line.end() && !id->is_number_integer()) {
        error = "\"id\" must be a whole number";
        return false;
    }
    const auto phase = line.find("phase");
    // The end iterator stands for a missing phase, one that is not a string and an unknown name,
    // so a single test covers all three.
    const auto known = phase != line.end() && phase->is_string() ? phases.find(phase->get<std::string>()) : phases.end();
    if (known == phases.end()) {
        error = "\"phase\" must be one of began, moved, stationary, ended, canceled";
        return false;
    }
    float x = 0, y = 0;
    if (!ReadNumber(line, "x", x, error) || !ReadNumber(line, "y", y, error))
        return false;
    context.engine.input().QueueTouch(id != line.end() ? id->get<int>() : 0, known->second, {x, y});
    return true;
}

// Names are matched exactly, case included, and an unknown one gives Key::None, which the caller
// turns into an error. The table is built on the first call and then reused.
vk::Key KeyNamed(const std::string& name)
{
    static const std::map<std::string, vk::Key> keys = [] {
        std::map<std::string, vk::Key> k{{"Escape", vk::Key::Escape},       {"Space", vk::Key::Space},
                                         {"Return", vk::Key::Return},       {"PageUp", vk::Key::PageUp},
                                         {"PageDown", vk::Key::PageDown},   {"VolumeUp", vk::Key::VolumeUp},
                                         {"VolumeDown", vk::Key::VolumeDown}, {"Up", vk::Key::Up},
                                         {"Down", vk::Key::Down},           {"Left", vk::Key::Left},
                                         {"Right", vk::Key::Right},         {"Tab", vk::Key::Tab},
                                         {"Backspace", vk::Key::Backspace}, {"LeftShift", vk::Key::LeftShift},
                                         {"RightShift", vk::Key::RightShift}};
        // The letters, digits and function keys are computed by counting up from the first
        // enumerator, so A to Z, Num0 to Num9 and F1 to F12 must each stay consecutive in vk::Key.
        // For example i = 2 pairs "C" with A + 2.
        for (int i = 0; i < 26; ++i)
            k[std::string(1, char('A' + i))] = static_cast<vk::Key>(static_cast<int>(vk::Key::A) + i);
        for (int i = 0; i < 10; ++i)
            k[std::string(1, char('0' + i))] = static_cast<vk::Key>(static_cast<int>(vk::Key::Num0) + i);
        // The name is one ahead of the counter: i = 0 is "F1" and i = 11 is "F12".
        for (int i = 0; i < 12; ++i)
            k["F" + std::to_string(i + 1)] = static_cast<vk::Key>(static_cast<int>(vk::Key::F1) + i);
        return k;
    }();
    const auto it = keys.find(name);
    return it == keys.end() ? vk::Key::None : it->second;
}

// Without "pressed" the key is tapped: down and up within the next frame.
bool RunKeyAction(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    const auto name = line.find("key");
    const vk::Key key = name != line.end() && name->is_string() ? KeyNamed(name->get<std::string>()) : vk::Key::None;
    if (key == vk::Key::None) {
        error = "\"key\" must name a key (Escape, Space, Return, PageUp, A..Z, 0..9, F1..F12, ...)";
        return false;
    }
    vk::Input& input = context.engine.input();
    if (const auto pressed = line.find("pressed"); pressed != line.end()) {
        if (!pressed->is_boolean()) {
            error = "\"pressed\" must be true or false";
            return false;
        }
        // Queues one edge only: a key pressed this way needs a line of its own with
        // "pressed":false to be let go.
        input.QueueKey(key, pressed->get<bool>());
        return true;
    }
    // Down must be queued before up; reversed, the key would be left held.
    input.QueueKey(key, true);
    input.QueueKey(key, false);
    return true;
}

// Handles two kinds of line. If "dx" or "dy" is there the line is pure motion, and any "x", "y" or
// "pressed" on it is ignored; otherwise it places the pointer and may work a button.
bool RunMouseAction(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    vk::Input& input = context.engine.input();
    // "dx"/"dy": motion of a captured pointer, which does not move its position.
    if (line.contains("dx") || line.contains("dy")) {
        float dx = 0, dy = 0;
        // Either member selects this branch, but both are then required: purely sideways motion is
        // written with "dy":0.
        if (!ReadNumber(line, "dx", dx, error) || !ReadNumber(line, "dy", dy, error))
            return false;
        input.QueueMouseMotion({dx, dy});
        return true;
    }
    float x = 0, y = 0;
    if (!ReadNumber(line, "x", x, error) || !ReadNumber(line, "y", y, error))
        return false;
    // "warp" places the pointer without a movement (a pointer entering the window).
    if (const auto warp = line.find("warp"); warp != line.end() && warp->is_boolean() && warp->get<bool>())
        input.WarpMouse({x, y});
    else
        input.QueueMouseMove({x, y});
    // The button comes after the move in the queue, so the press belongs to the new position.
    // Without "pressed" a "button" member has no effect.
    if (const auto pressed = line.find("pressed"); pressed != line.end()) {
        const auto button = line.find("button");
        if (!pressed->is_boolean() || (button != line.end() && !button->is_number_integer())) {
            error = "\"pressed\" must be true or false and \"button\" 0, 1 or 2";
            return false;
        }
        input.QueueMouseButton(button != line.end() ? button->get<int>() : 0, pressed->get<bool>());
    }
    return true;
}

// "euler" is the pose in the scene's frame (pitch, yaw, roll in degrees) that the device's attitude
// should convert to; "quat" is the device's own attitude (x, y, z, w). Either makes the gyroscope present.
bool RunAttitudeAction(ScriptContext& context, const nlohmann::json& line, std::string& error)
{
    // If a line has both forms, "quat" wins and "euler" is not read.
    vk::Quat attitude;
    if (line.contains("quat")) {
        float q[4];
        if (!ReadVector(line, "quat", 4, q, error))
            return false;
        // The script puts w last while the constructor takes it first: [0,0,0,1] becomes Quat(1,
        // 0, 0, 0), which is no rotation.
        attitude = vk::Quat(q[3], q[0], q[1], q[2]);
    } else {
        float e[3];
        if (!ReadVector(line, "euler", 3, e, error))
            return false;
        attitude = SensorInputService::DeviceAttitudeFor(vk::math::Euler(e[0], e[1], e[2]));
    }
    // Starts from zero on every attitude line, so an acceleration given earlier does not carry
    // over; repeat it to keep it.
    vk::Vec3 user{0, 0, 0};
    if (line.contains("userAcceleration")) {
        float a[3];
        if (!ReadVector(line, "userAcceleration", 3, a, error))
            return false;
        user = {a[0], a[1], a[2]};
    }
    vk::Input& input = context.engine.input();
    // SetGyro takes the whole reading at once. The rotation rate and gravity are read back and
    // passed in again so that this line does not change them.
    input.SetGyro(true, attitude, input.rotationRate(), user, input.gravity());
    return true;
}

bool RunStateAction(ScriptContext& context, const nlohmann::json&, std::string&)
{
    context.PrintState();
    return true;
}

ScriptActionRegistration framesAction("frames", &RunFramesAction, ScriptActionKind::Input);
ScriptActionRegistration touchAction("touch", &RunTouchAction, ScriptActionKind::Input);
ScriptActionRegistration keyAction("key", &RunKeyAction, ScriptActionKind::Input);
ScriptActionRegistration mouseAction("mouse", &RunMouseAction, ScriptActionKind::Input);
ScriptActionRegistration attitudeAction("attitude", &RunAttitudeAction, ScriptActionKind::Input);
// Being a report, it is left out of a recording, but it is not set-up either, so a script that
// begins with it starts the application first.
ScriptActionRegistration stateAction("state", &RunStateAction, ScriptActionKind::Report);

// Returns the exit code: 0, 2 naming the first bad line, or 1 naming the first action that failed.
// `start` starts the application before the first line that is not a set-up line (or after the last line).
int RunLines(ScriptContext& context, std::istream& in, InputRecorder* recorder, const std::function<void()>& start)
{
    // Set once the first line that is not set-up has been reached. Set-up actions met after that
    // still run, only with the application already up.
    bool started = false;
    // Input lines since the last frame: the frame's snapshot stands for them, unless a player action
    // comes first and they must go ahead of its line as they are.
    std::vector<std::string> queuedInput;
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        // Counted before blank lines and comments are skipped, so the number in a message matches
        // the line in an editor.
        ++number;
        // The carriage return is in the set so that empty lines of a file with Windows line ends
        // are skipped too.
        const size_t first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos || text[first] == '#')
            continue;
        // With the last argument false a syntax error gives a discarded value instead of an
        // exception, and the next test reports it with its line number.
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object())
            return UsageError("script line " + std::to_string(number) + ": not a JSON object");
        const auto action = line.find("do");
        if (action == line.end() || !action->is_string())
            return UsageError("script line " + std::to_string(number) + ": needs \"do\"");
        // Looked up before the start below: a script whose first action is misspelt ends without
        // having started the application.
        const auto it = Actions().find(action->get<std::string>());
        if (it == Actions().end())
            return UsageError("script line " + std::to_string(number) + ": unknown action \"" + action->get<std::string>() + "\"");
        const ScriptActionKind kind = it->second.kind;
        if (!started && kind != ScriptActionKind::SetUp) {
            start();
            started = true;
        }
        // The recorder must be told before the action runs, because a player action may step
        // frames of its own. Set-up and report lines match neither branch here.
        if (recorder && kind == ScriptActionKind::Input) {
            // For "touch", "frames" the touch is held back and then dropped, as the frame's
            // snapshot covers it. For "touch" followed by a player action it is written out as a
            // line ahead of that action.
            if (action->get<std::string>() == "frames")
                queuedInput.clear();
            else if (recorder->copyingInput())
                recorder->CopyInputLine(line.dump());
            else
                queuedInput.push_back(line.dump());
        } else if (recorder && kind == ScriptActionKind::Player) {
            // Written in script order and then cleared, so that no input is recorded twice.
            for (const std::string& queued : queuedInput)
                recorder->CopyInputLine(queued);
            queuedInput.clear();
            recorder->Suspend(line.dump());
        }
        std::string error;
        const bool ok = it->second.run(context, line, error);
        // Comes before the result is looked at, so Suspend is matched by Resume when the action
        // fails as well.
        if (recorder && kind == ScriptActionKind::Player)
            recorder->Resume();
        if (!ok) {
            // The flag separates the two kinds of failure: a line that could not be used is a
            // usage error, while an action that was understood but missed its goal gives 1.
            if (!context.actionFailed)
                return UsageError("script line " + std::to_string(number) + ": " + error);
            std::cerr << "velkaro-sim: script line " << number << ": " << error << std::endl;
            return 1;
        }
    }
    // An empty script, or one with set-up lines only, still starts the application, so there is a
    // state to print afterwards.
    if (!started)
        start();
    return 0;
}

// The path defaults to "-", which is what lets --state be used alone with the script on standard
// input.
struct ScriptOptions {
    std::string path = "-", dataDir;
    bool printState = false;
    std::optional<std::string> record;
};

void DeclareScript(SimOptions& o, ScriptOptions& v)
{
    o.Text("--script", "FILE", "JSON Lines of input events (\"-\": standard input)", v.path);
    o.Flag("--state", "print the state line after the script", v.printState);
    o.Text("--record", "FILE", "also write the run as a script", v.record);
    o.DataDir(v.dataDir);
}

// The script is opened first, so a wrong path ends the run before a session or a recording exists.
// The recorder is made next, ahead of the application's start, which happens inside RunLines.
int RunScript(const ScriptOptions& options)
{
    std::string error;
    const std::string& path = options.path;
    std::ifstream file;
    if (path != "-") {
        file.open(path);
        if (!file)
            return UsageError("cannot read script " + path);
    }
    // A reference to whichever stream is in use; `file` is declared at function level so that it
    // outlives the reading.
    std::istream& in = path == "-" ? std::cin : file;

    // Declared before the recorder and the context because both are given its engine. Locals are
    // destroyed in reverse order, so the session goes last.
    SimSession session(options.dataDir);
    std::unique_ptr<InputRecorder> recorder;
    if (const auto& record = options.record) {
        // The clock gives each recorded run its own seed. It is handed to the recorder so that a
        // replay can start from the same one.
        const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
        // The assignment inside the condition is intended: a null recorder means creation failed
        // and `error` says why.
        if (!(recorder = InputRecorder::Create(*record, session.engine(), seed, &error)))
            return UsageError(error);
    }
    ScriptContext context{session.engine(), std::cout};
    // Without --record the pointer is null, which RunLines takes as "do not record". On any code
    // but 0 the function returns here, so no closing state line is printed for a failed run.
    if (const int code = RunLines(context, in, recorder.get(), [] { RuntimeBootstrap::Initialize(); }); code != 0)
        return code;
    if (options.printState)
        context.PrintState();
    return 0;
}

// Both names lead to the same command, so either option is enough to choose script mode.
SimCommandRegistration registration({"--script", "--state"}, "drive the game from JSON Lines of input events",
                                    &DeclareScript, &RunScript);

} // namespace

// RunLines is local to this file; this is the door through which other modes run script lines with
// a start function of their own.
int RunScriptLines(ScriptContext& context, std::istream& in, InputRecorder* recorder, const std::function<void()>& start)
{
    return RunLines(context, in, recorder, start);
}

// Runs during static initialisation, before main, for the registrations at namespace scope. `name`
// is copied into the map's key.
ScriptActionRegistration::ScriptActionRegistration(const char* name, ScriptActionFn run, ScriptActionKind kind)
{
    // Assigns through the index, so registering a name a second time silently replaces the first
    // action. Names have to be unique across all files, since the order between files is not
    // fixed.
    Actions()[name] = {run, kind};
}

// Collects the values into one ordered object and writes it as a single line, so output can be
// read as JSON Lines. It only reads the scene and steps no frames, so a state line shows the
// result of the last frame run; input queued since then has yet to be read.
void ScriptContext::PrintState()
{
    vk::Scene& scene = engine.scene();
    nlohmann::ordered_json line;
    line["frame"] = scene.time().frameCount;
    // Rounded to milliseconds: 1.23456 is printed as 1.235.
    line["time"] = std::round(scene.time().time * 1000.0) / 1000.0;
    line["touches"] = engine.input().touchCount();
    line["pointerCaptured"] = engine.input().pointerCaptured();
    // "aim" and "sensor" are written only if their component exists in the scene, so a reader must
    // allow for either key being absent.
    if (const AimSolver* aim = scene.FindObjectOfType<AimSolver>(true)) {
        line["aim"] = {{"euler", EulerJson(aim->AimRotation())}, {"frozen", aim->frozen}, {"fixed", aim->fixedAim}};
    }
    if (const SensorInputService* sensor = scene.FindObjectOfType<SensorInputService>(true)) {
        line["sensor"] = {{"euler", EulerJson(sensor->RawOrientation())}, {"gyro", sensor->useGyro}, {"upsideDown", sensor->upsideDownMode}};
    }
    // Each of these adds its own keys to the same object; the order of the calls is the order of
    // the keys in the output.
    AppendSessionState(line, scene);
    AppendWeaponState(line, scene);
    AppendSightPicture(line, scene);
    // The flush at the end lets a program reading through a pipe see the line at once, while the
    // script is still running.
    out << line.dump() << std::endl;
}

} // namespace velkaro::sim
