#pragma once
// The web build's window: a WebGL 2 context (OpenGL ES 3.0) on the page's canvas, current while this
// lives, for the GLES back end as GlesWindow's SDL context is on the desktop. The browser shows the
// drawing buffer when the frame's callback returns, so there is nothing to swap. Destroy every
// GlesRenderSystem that uses the context first.
#include <memory>
#include <string>

namespace vk {

class Html5Window {
public:
    // None, with the reason in *error, when the canvas has no WebGL 2.
    static std::unique_ptr<Html5Window> Create(const std::string& canvasSelector, std::string* error = nullptr);
    ~Html5Window();
    Html5Window(const Html5Window&) = delete;
    Html5Window& operator=(const Html5Window&) = delete;

    // "WebGL 2, OpenGL ES 3.0 (WebGL 2.0 ...), renderer".
    std::string Describe() const;

private:
    Html5Window() = default;
    int context_ = 0;
};

} // namespace vk
