#pragma once
// Drawing for the runner's picture modes: a GL context without visible window pixels and the GLES back
// end drawing the screen into a texture of a given size, installed on the engine. The engine's GPU
// objects must go before the context, so the destructor hands the engine back a null renderer first:
// destroy this before the engine it was installed on (declare it after the SimSession).
#include "engine/render/Image.h"
#include "engine/runtime/Engine.h"

#include <memory>
#include <optional>
#include <string>

namespace vk {
class GlesWindow;
class RenderSystem;
} // namespace vk

namespace velkaro::sim {

class OffscreenDrawing {
public:
    // None with the reason in `error` when there is no GL context or the back end cannot start.
    // antiAliasing: samples per pixel of the picture.
    static std::unique_ptr<OffscreenDrawing> Create(int width, int height, std::string& error, int antiAliasing = 4);
    // Create and Install in one step for a mode's start; none after "velkaro-sim: cannot draw: reason"
    // on stderr (the mode then exits with 1).
    static std::unique_ptr<OffscreenDrawing> Open(vk::Engine& engine, int width, int height, int antiAliasing = 4);
    ~OffscreenDrawing();

    // Gives the engine the GLES renderer (it draws every frame from now on) and sets the screen to the
    // picture's size.
    void Install(vk::Engine& engine);
    // Reads back the last drawn frame and writes it as a PNG: the picture, or none with
    // "cannot write FILE: reason" in `error`.
    std::optional<vk::Image> Save(const std::string& file, std::string& error);
    // As above, the message on stderr as "velkaro-sim: cannot write FILE: reason".
    std::optional<vk::Image> Save(const std::string& file);

    // The back end that draws, for what it reports (overlay draws, depth of field...).
    vk::RenderSystem& renderer() const { return *drawing_; }
    const char* backendName() const;
    std::string driver() const;

private:
    OffscreenDrawing() = default;
    std::unique_ptr<vk::GlesWindow> window_;
    std::unique_ptr<vk::RenderSystem> pending_; // the renderer until Install hands it over
    vk::RenderSystem* drawing_ = nullptr;
    vk::Engine* engine_ = nullptr;
    int width_ = 0, height_ = 0;
};

} // namespace velkaro::sim
