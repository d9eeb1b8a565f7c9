#pragma once
// Records a session as a velkaro-sim script (JSON Lines, ScriptCommand.cpp) that replays to the same
// state: set-up lines first (the seed it gives the shared random generator, the player's settings, the
// screen), then for every frame the input that frame read and the frame with its own delta.
//
// Owned by the program that drives the frame loop (the desktop app, velkaro-sim's script mode), created
// before the application starts so the seed covers everything the game draws. While it lives it is one
// of the scene's systems, after Input: its BeginFrame reads the snapshot Input has just taken and writes
// the events that reproduce it (touches with their phases, key and button changes, pointer moves,
// wheel, attitude, screen size). Lines written by the owner (a forwarded volume press, a player action
// of the runner) go between frames where they happened.
#include "engine/core/Scene.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/input/Input.h"

namespace vk {
class Engine;
}

namespace velkaro::sim {

class InputRecorder final : public vk::SceneSystem {
public:
    // Opens (replaces) the file, seeds vk::Random::Shared() with `seed`, writes the set-up lines and
    // joins the engine's scene. Null, with the reason in *error, when the file cannot be written.
    static std::unique_ptr<InputRecorder> Create(const std::filesystem::path& file, vk::Engine& engine,
                                                 std::uint64_t seed, std::string* error = nullptr);
    ~InputRecorder() override;

    // Writes a line of the owner's (compact JSON text of one action) after the frames so far.
    void WriteLine(const std::string& line);
    // A line of queued input written as it is: the next frame's input is then taken from such lines
    // instead of from its snapshot (they would otherwise be written twice).
    void CopyInputLine(const std::string& line);
    bool copyingInput() const { return copyingInput_; }
    // A player action of the runner, replayed by its own line: it is written now, and the frames it
    // runs (and the input it queues for them) are not. Resume ends it; input queued after it up to the
    // next frame is copied as it is.
    void Suspend(const std::string& actionLine);
    void Resume() { suspended_ = false; }

    void BeginFrame(vk::Scene& scene) override;

private:
    InputRecorder(vk::Engine& engine, std::ofstream out);
    void RecordInput(const vk::Input& input);
    void FlushFrames();

    vk::Engine& engine_;
    std::ofstream out_;
    int pendingFrames_ = 0;
    float pendingDelta_ = 0;
    bool suspended_ = false;
    bool copyingInput_ = false;

    // What the replay's Input holds after the lines written so far.
    int screenWidth_ = -1, screenHeight_ = -1;
    vk::Vec2 mousePosition_{0, 0};
    bool gyroWritten_ = false;
    vk::Quat attitude_{1, 0, 0, 0};
    vk::Vec3 userAcceleration_{0, 0, 0};
};

} // namespace velkaro::sim
