/*
 * Opens an SDL window with an OpenGL ES 3.0 context and owns both until destruction. Create picks
 * the video driver, fits the size to the display, then tries for a multisampled context and falls
 * back to a plain one. The context is current on the calling thread when Create returns, so GL
 * calls can follow at once. On failure Create returns null and puts the reason in *error if given.
 */
#include "engine/render/gles/GlesWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace vk {

namespace {
void SetError(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + SDL_GetError();
}
} // namespace

std::unique_ptr<GlesWindow> GlesWindow::Create(const GlesWindowOptions& options, std::string* error)
{
    // SDL chooses its driver during initialisation, so the hint has to come first. Any of these
    // variables being set leaves the choice to SDL.
    if (options.allowOffscreen && !std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY") &&
        !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetError(error, "SDL video");
        return nullptr;
    }
    // Without a reachable display SDL falls back to a driver that shows nothing; a program that needs a
    // visible window says so instead of running unseen.
    if (const char* driver = SDL_GetCurrentVideoDriver();
        !options.allowOffscreen && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Written directly because SDL itself reported no failure here: initialisation succeeded,
        // only with an invisible driver.
        if (error)
            *error = "no display to show a window on (DISPLAY and WAYLAND_DISPLAY unset or unreachable)";
        return nullptr;
    }
    int w = std::max(1, options.width), h = std::max(1, options.height);
    SDL_Rect usable;
    if (options.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // Leave room for the window's title bar.
        const double fit = std::min({1.0, usable.w / double(w), (usable.h - 40) / double(h)});
        if (fit > 0 && fit < 1) {
            w = std::max(1, static_cast<int>(w * fit));
            h = std::max(1, static_cast<int>(h * fit));
        }
    }
    std::unique_ptr<GlesWindow> self(new GlesWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.resizable)
        flags |= SDL_WINDOW_RESIZABLE;
    for (int samples : {options.msaaSamples, 0}) {
        // Attributes must be set before the window is created, since they decide its pixel format.
        // That is also why the retry makes a new window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
        self->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (self->window_)
            self->context_ = SDL_GL_CreateContext(self->window_);
        if (self->context_) {
            self->samples_ = samples > 1 ? samples : 0;
            break;
        }
        if (self->window_)
            SDL_DestroyWindow(self->window_);
        self->window_ = nullptr;
        // A first try without multisampling would only be repeated by the second.
        if (samples <= 1)
            break;
    }
    if (!self->context_) {
        SetError(error, "OpenGL ES 3.0 context");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GL_MakeCurrent(self->window_, self->context_);
    // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return self;
}

GlesWindow::~GlesWindow()
{
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GlesWindow::drawableWidth() const
{
    // Pixels, which can exceed the window's size on a high-DPI display.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int GlesWindow::drawableHeight() const
{
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

void GlesWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

std::string GlesWindow::Describe() const
{
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        // glGetString gives null on an error, which std::string must not be built from.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    const char* driver = SDL_GetCurrentVideoDriver();
    return std::string(driver ? driver : "?") + ", " + str(GL_VERSION) + ", " + str(GL_RENDERER);
}

} // namespace vk
