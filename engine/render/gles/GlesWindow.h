#pragma once
// An SDL window with an OpenGL ES 3.0 context, current on the calling thread while the window lives.
// The desktop program opens a visible portrait window; tools open a hidden one to draw offscreen
// (SDL's offscreen driver when there is no display). Destroy every GlesRenderSystem that uses the
// context before the window.
#include <memory>
#include <string>

struct SDL_Window;

namespace vk {

struct GlesWindowOptions {
    std::string title = "Velkaro";
    int width = 720, height = 1280;
    bool hidden = false;
    bool resizable = true;
    // Shrinks the size, keeping its aspect, until it fits the display's usable area.
    bool fitToDisplay = true;
    int msaaSamples = 4; // 0: none; falls back to none when the driver refuses
    bool vsync = true;
    // Without a display (no DISPLAY / WAYLAND_DISPLAY and no SDL_VIDEODRIVER choice), use SDL's
    // offscreen driver so drawing still works. When false, Create fails rather than end up on SDL's
    // offscreen or dummy driver (a window nobody could see).
    bool allowOffscreen = true;

    // A small hidden window that only carries the context, for drawing into textures (tools, tests).
    static GlesWindowOptions ContextOnly()
    {
        GlesWindowOptions o;
        o.width = o.height = 16;
        o.hidden = true;
        o.fitToDisplay = false;
        o.msaaSamples = 0;
        o.vsync = false;
        return o;
    }
};

class GlesWindow {
public:
    // None, with the reason in *error, when SDL or the context cannot be set up.
    static std::unique_ptr<GlesWindow> Create(const GlesWindowOptions& options, std::string* error = nullptr);
    ~GlesWindow();
    GlesWindow(const GlesWindow&) = delete;
    GlesWindow& operator=(const GlesWindow&) = delete;

    SDL_Window* sdlWindow() const { return window_; }
    // Size of the drawable surface in pixels (may differ from the window size on high-density screens).
    int drawableWidth() const;
    int drawableHeight() const;
    int msaaSamples() const { return samples_; }
    void SwapBuffers();
    // Driver and renderer description ("offscreen, OpenGL ES 3.2 Mesa ..., llvmpipe").
    std::string Describe() const;

private:
    GlesWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int samples_ = 0;
};

} // namespace vk
