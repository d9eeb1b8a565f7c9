/*
 * Creates a WebGL 2 context on the canvas a selector names, makes it current and keeps its handle
 * until the object is destroyed. The window object is made last, once both steps have succeeded,
 * so a returned one owns a context that is already current.
 */
#include "engine/render/gles/Html5Window.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

namespace vk {

std::unique_ptr<Html5Window> Html5Window::Create(const std::string& canvasSelector, std::string* error)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    // WebGL major version 2 is the one that offers the OpenGL ES 3.0 interface.
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // As on the desktop, the quality presets multisample the images they render; the page's own buffer
    // is not (it would cost the most on the phones that can least afford it).
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(canvasSelector.c_str(), &attributes);
    // A valid handle is positive; zero or a negative value is a failure code, which goes into the
    // message.
    if (context <= 0) {
        if (error)
            *error = "no WebGL 2 on " + canvasSelector + " (code " + std::to_string(int(context)) + ")";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        // No Html5Window owns the handle yet, so no destructor would release it on this path.
        emscripten_webgl_destroy_context(context);
        if (error)
            *error = "cannot make the WebGL 2 context current";
        return nullptr;
    }
    std::unique_ptr<Html5Window> self(new Html5Window());
    self->context_ = int(context);
    return self;
}

Html5Window::~Html5Window()
{
    if (context_ > 0)
        emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context_));
}

std::string Html5Window::Describe() const
{
    auto str = [](GLenum e) {
        // glGetString returns null when no context is current, and a std::string must not be built
        // from null.
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return "WebGL 2, " + str(GL_VERSION) + ", " + str(GL_RENDERER);
}

} // namespace vk
