// The runner's picture actions on the page: the browser draws the page's canvas and takes its own
// screenshots (the DevTools protocol), so there is no second context to draw into; "screenshot" lines
// fail cleanly with the reason.
#include "OffscreenDrawing.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/gles/GlesWindow.h"

// The page's build has no SDL windows (GlesWindow.cpp is the desktop's); an OffscreenDrawing, the only
// holder of one, never makes one here.
vk::GlesWindow::~GlesWindow() = default;

namespace velkaro::sim {

std::unique_ptr<OffscreenDrawing> OffscreenDrawing::Create(int, int, std::string& error, int)
{
    error = "pictures on the page come from the browser's screenshot, not from a script line";
    return nullptr;
}

std::unique_ptr<OffscreenDrawing> OffscreenDrawing::Open(vk::Engine&, int width, int height, int antiAliasing)
{
    std::string error;
    return Create(width, height, error, antiAliasing);
}

OffscreenDrawing::~OffscreenDrawing() { (void)engine_, (void)width_, (void)height_; }

void OffscreenDrawing::Install(vk::Engine&) {}

std::optional<vk::Image> OffscreenDrawing::Save(const std::string&, std::string& error)
{
    error = "no offscreen drawing on the page";
    return std::nullopt;
}

std::optional<vk::Image> OffscreenDrawing::Save(const std::string& file)
{
    std::string error;
    return Save(file, error);
}

const char* OffscreenDrawing::backendName() const { return "none"; }
std::string OffscreenDrawing::driver() const { return {}; }

} // namespace velkaro::sim
