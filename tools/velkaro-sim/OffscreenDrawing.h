#pragma once
// Drawing for the runner's picture modes: a GL context without visible window pixels and the GLES back
// end drawing the screen into a texture of a given size, installed on the engine. The engine's GPU
// objects must go before the context, so the destructor hands the engine back a null renderer first:
// destroy this before the engine it was installed on.
#include "engine/platform/Engine.h"

#include <memory>
#include <string>

namespace vk {
class GlesWindow;
class RenderSystem;
} // namespace vk

namespace velkaro::sim {

class OffscreenDrawing {
public:
    // None with the reason in `error` when there is no GL context or the back end cannot start.
    static std::unique_ptr<OffscreenDrawing> Create(int width, int height, std::string& error);
    ~OffscreenDrawing();

    // Gives the engine the GLES renderer (it draws every frame from now on).
    void Install(vk::Engine& engine);
    // Writes the last drawn frame as a PNG; false with the reason in `error`.
    bool Save(const std::string& file, int& width, int& height, std::string& error);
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
