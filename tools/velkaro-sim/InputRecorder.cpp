/*
 * Turns the input snapshot of each frame into script lines. Frames are not written one by one:
 * BeginFrame counts neighbours with the same delta as one pending run, and WriteLine flushes that
 * run before its own text, so an input line lands after the earlier frames and before the frame
 * that read it. The screen, mouse and gyro members mirror what a replay would hold so far, and
 * RecordInput compares against them to write only what changed.
 */
#include "InputRecorder.h"

#include "engine/core/Random.h"
#include "engine/platform/Files.h"
#include "engine/runtime/Engine.h"

#include <nlohmann/json.hpp>

namespace velkaro::sim {
namespace {

const char* KeyName(vk::Key key)
{
    // Indexed by the numeric value of the key, so the entries must keep the order of the enum.
    // Slot 0 is a placeholder; RecordInput starts at key 1.
    static const char* const named[] = {"",   "Escape", "Space", "Return", "PageUp", "PageDown", "VolumeUp", "VolumeDown",
                                        "Up", "Down",   "Left",  "Right",  "Tab",    "Backspace", "LeftShift", "RightShift"};
    // Names built at run time are kept here, one slot per key, so the returned pointer stays valid
    // after the call.
    static std::string others[static_cast<size_t>(vk::Key::Count)];
    const int k = static_cast<int>(key);
    if (k < static_cast<int>(std::size(named)))
        return named[k];
    std::string& name = others[static_cast<size_t>(k)];
    if (name.empty()) {
        if (key >= vk::Key::A && key <= vk::Key::Z)
            name = std::string(1, char('A' + (k - static_cast<int>(vk::Key::A))));
        else if (key >= vk::Key::Num0 && key <= vk::Key::Num9)
            name = std::string(1, char('0' + (k - static_cast<int>(vk::Key::Num0))));
        else
            name = "F" + std::to_string(k - static_cast<int>(vk::Key::F1) + 1);
    }
    return name.c_str();
}

const char* PhaseName(vk::TouchPhase phase)
{
    switch (phase) {
    case vk::TouchPhase::Began: return "began";
    case vk::TouchPhase::Moved: return "moved";
    case vk::TouchPhase::Stationary: return "stationary";
    case vk::TouchPhase::Ended: return "ended";
    case vk::TouchPhase::Canceled: return "canceled";
    }
    return "stationary";
}

std::string Line(const nlohmann::ordered_json& json) { return json.dump(); }

} // namespace

std::unique_ptr<InputRecorder> InputRecorder::Create(const std::filesystem::path& file, vk::Engine& engine,
                                                     std::uint64_t seed, std::string* error)
{
    std::ofstream out(file, std::ios::trunc);
    if (!out) {
        if (error)
            *error = "cannot write " + file.string();
        return nullptr;
    }
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(engine, std::move(out)));
    // Seeding waits until the file is open, so a failed Create leaves the shared generator
    // untouched.
    vk::Random::Shared().Seed(seed);
    recorder->out_ << "# velkaro session; replay: velkaro-sim --script " << file.filename().string() << " --state\n";
    recorder->WriteLine(Line({{"do", "seed"}, {"value", seed}}));
    // The player's choices decide what the menu starts with, so they go with the recording.
    if (const auto text = vk::files::ReadText(engine.settings().file())) {
        // Parsing with exceptions off turns malformed text into a discarded value, which is not an
        // object, so the settings line is left out.
        const auto settings = nlohmann::ordered_json::parse(*text, nullptr, false);
        if (settings.is_object())
            recorder->WriteLine(Line({{"do", "settings"}, {"values", settings}}));
    }
    // The scene gets a raw pointer while the caller owns the recorder; the destructor takes it out
    // again.
    engine.scene().AddSystem(recorder.get());
    return recorder;
}

InputRecorder::InputRecorder(vk::Engine& engine, std::ofstream out) : engine_(engine), out_(std::move(out)) {}

InputRecorder::~InputRecorder()
{
    // Frames since the last written line exist only as a count, so without this the end of the
    // session would be lost.
    FlushFrames();
    out_.flush();
    engine_.scene().RemoveSystem(this);
}

void InputRecorder::FlushFrames()
{
    if (pendingFrames_ == 0)
        return;
    // For example, 120 frames without input at one delta become a single line with n = 120.
    out_ << Line({{"do", "frames"}, {"n", pendingFrames_}, {"dt", pendingDelta_}}) << '\n';
    pendingFrames_ = 0;
}

void InputRecorder::WriteLine(const std::string& line)
{
    FlushFrames();
    out_ << line << '\n';
}

void InputRecorder::CopyInputLine(const std::string& line)
{
    WriteLine(line);
    copyingInput_ = true;
}

void InputRecorder::Suspend(const std::string& actionLine)
{
    WriteLine(actionLine);
    suspended_ = true;
    // Resume clears only the suspension. This flag survives the skipped frames, so the first frame
    // after Resume does not write its snapshot either.
    copyingInput_ = true;
}

void InputRecorder::BeginFrame(vk::Scene& scene)
{
    if (suspended_)
        return;
    // Input goes out before the frame is counted, because the replay must queue it ahead of that
    // frame.
    if (!copyingInput_)
        RecordInput(engine_.input());
    copyingInput_ = false;
    const float dt = scene.time().unscaledDeltaTime;
    // The comparison is exact: a run has one dt, so the slightest change starts a new one.
    if (pendingFrames_ > 0 && dt != pendingDelta_)
        FlushFrames();
    pendingDelta_ = dt;
    ++pendingFrames_;
}

// Writes what, queued before the frame, makes the replay's Input take the same snapshot.
void InputRecorder::RecordInput(const vk::Input& input)
{
    // The mirror starts at -1, so the first recorded frame writes the screen size.
    if (input.screenWidth() != screenWidth_ || input.screenHeight() != screenHeight_) {
        screenWidth_ = input.screenWidth();
        screenHeight_ = input.screenHeight();
        const vk::Rect safe = input.safeArea();
        WriteLine(Line({{"do", "screen"},
                        {"width", screenWidth_},
                        {"height", screenHeight_},
                        {"safeArea", {safe.x, safe.y, safe.width, safe.height}}}));
    }
    for (const vk::Touch& touch : input.touches()) {
        if (touch.phase == vk::TouchPhase::Stationary)
            continue;
        // A finger that began and moved within one frame is Began with a delta: it began where the delta starts.
        if (touch.phase == vk::TouchPhase::Began && touch.deltaPosition != vk::Vec2(0, 0)) {
            // A touch at (110, 50) with delta (10, 0) is written as began at (100, 50), then moved
            // to (110, 50).
            const vk::Vec2 from = touch.position - touch.deltaPosition;
            WriteLine(Line({{"do", "touch"}, {"id", touch.fingerId}, {"phase", "began"}, {"x", from.x}, {"y", from.y}}));
            WriteLine(Line({{"do", "touch"}, {"id", touch.fingerId}, {"phase", "moved"}, {"x", touch.position.x}, {"y", touch.position.y}}));
            continue;
        }
        WriteLine(Line({{"do", "touch"}, {"id", touch.fingerId}, {"phase", PhaseName(touch.phase)}, {"x", touch.position.x}, {"y", touch.position.y}}));
    }
    for (int k = 1; k < static_cast<int>(vk::Key::Count); ++k) {
        const auto key = static_cast<vk::Key>(k);
        const bool down = input.GetKeyDown(key), up = input.GetKeyUp(key);
        if (!down && !up)
            continue;
        if (down && up) {
            // Both changes in one frame: the order follows from where the key ended up.
            const bool held = input.GetKey(key);
            // A key that ends up released was tapped: pressed, then released. One that ends up
            // held was let go and pressed again, so the pair is reversed.
            WriteLine(Line({{"do", "key"}, {"key", KeyName(key)}, {"pressed", !held}}));
            WriteLine(Line({{"do", "key"}, {"key", KeyName(key)}, {"pressed", held}}));
        } else {
            WriteLine(Line({{"do", "key"}, {"key", KeyName(key)}, {"pressed", down}}));
        }
    }
    // A captured pointer's motion is its own line; the rest of the delta moved the position.
    const vk::Vec2 position = input.mousePosition(), motion = input.mouseMotion(), delta = input.mouseDelta() - motion;
    // Subtracting the delta gives where the pointer started this frame. If the mirror says (10,
    // 10), the position is (50, 40) and the delta (5, 0), the pointer jumped to (45, 40) first;
    // the warp line covers the jump and the next line the move.
    if (position - delta != mousePosition_)
        WriteLine(Line({{"do", "mouse"}, {"x", (position - delta).x}, {"y", (position - delta).y}, {"warp", true}}));
    if (delta != vk::Vec2(0, 0))
        WriteLine(Line({{"do", "mouse"}, {"x", position.x}, {"y", position.y}}));
    if (motion != vk::Vec2(0, 0))
        WriteLine(Line({{"do", "mouse"}, {"dx", motion.x}, {"dy", motion.y}}));
    mousePosition_ = position;
    for (int button = 0; button < 3; ++button) {
        const bool down = input.GetMouseButtonDown(button), up = input.GetMouseButtonUp(button);
        if (!down && !up)
            continue;
        const bool held = input.GetMouseButton(button);
        auto write = [&](bool pressed) {
            WriteLine(Line({{"do", "mouse"}, {"x", position.x}, {"y", position.y}, {"button", button}, {"pressed", pressed}}));
        };
        // Same rule as for keys: the final state is written last.
        if (down && up) {
            write(!held);
            write(held);
        } else {
            write(down);
        }
    }
    if (const vk::Vec2 scroll = input.mouseScrollDelta(); scroll != vk::Vec2(0, 0))
        WriteLine(Line({{"do", "scroll"}, {"x", scroll.x}, {"y", scroll.y}}));
    // The first reading is written even if it equals the mirror's defaults, since the replay has
    // had no gyro line until then.
    if (input.gyroAvailable() &&
        (!gyroWritten_ || input.attitude() != attitude_ || input.userAcceleration() != userAcceleration_)) {
        gyroWritten_ = true;
        attitude_ = input.attitude();
        userAcceleration_ = input.userAcceleration();
        WriteLine(Line({{"do", "attitude"},
                        {"quat", {attitude_.x, attitude_.y, attitude_.z, attitude_.w}},
                        {"userAcceleration", {userAcceleration_.x, userAcceleration_.y, userAcceleration_.z}}}));
    }
}

} // namespace velkaro::sim
