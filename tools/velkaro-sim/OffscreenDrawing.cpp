/*
 * Sets up a GLES renderer that draws into an offscreen picture, hands it to an engine and saves
 * its frames as PNG files. Create opens the context window before the renderer and parks the
 * renderer in pending_; Install moves it into the engine, while drawing_ keeps pointing at it for
 * Save and backendName. Teardown runs in reverse, renderer before window.
 */
#include "OffscreenDrawing.h"

#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"

#include <iostream>

namespace velkaro::sim {

std::unique_ptr<OffscreenDrawing> OffscreenDrawing::Create(int width, int height, std::string& error, int antiAliasing)
{
    std::unique_ptr<OffscreenDrawing> drawing(new OffscreenDrawing());
    // The window only carries the context; the picture is drawn into a texture of the requested size.
    auto windowOptions = vk::GlesWindowOptions::ContextOnly();
    windowOptions.title = "velkaro-sim";
    drawing->window_ = vk::GlesWindow::Create(windowOptions, &error);
    if (!drawing->window_)
        return nullptr;
    auto renderer = vk::GlesRenderSystem::Create(&error);
    if (!renderer)
        return nullptr;
    renderer->RenderScreenOffscreen(width, height, antiAliasing);
    // Taken before the move below; this pointer owns nothing and stays good when ownership passes
    // to pending_ and then to the engine.
    drawing->drawing_ = renderer.get();
    drawing->pending_ = std::move(renderer);
    drawing->width_ = width;
    drawing->height_ = height;
    return drawing;
}

std::unique_ptr<OffscreenDrawing> OffscreenDrawing::Open(vk::Engine& engine, int width, int height, int antiAliasing)
{
    std::string error;
    auto drawing = Create(width, height, error, antiAliasing);
    if (!drawing) {
        std::cerr << "velkaro-sim: cannot draw: " << error << "\n";
        return nullptr;
    }
    drawing->Install(engine);
    return drawing;
}

OffscreenDrawing::~OffscreenDrawing()
{
    if (engine_)
        engine_->SetRenderer(nullptr);
    // Holds a renderer only if Install never ran; it must go while the window's context still
    // exists.
    pending_.reset();
    window_.reset();
}

void OffscreenDrawing::Install(vk::Engine& engine)
{
    // Empty after the first Install, so a second call changes nothing, even with another engine.
    if (!pending_)
        return;
    engine.input().SetScreen(width_, height_);
    engine.SetRenderer(std::move(pending_));
    engine_ = &engine;
}

std::optional<vk::Image> OffscreenDrawing::Save(const std::string& file, std::string& error)
{
    auto picture = drawing_->ReadPixels(nullptr);
    // Kept when ReadPixels gives nothing, since || then skips SavePng: "cannot write a.png: no
    // picture".
    std::string reason = "no picture";
    if (!picture || !vk::image::SavePng(file, *picture, &reason)) {
        error = "cannot write " + file + ": " + reason;
        return std::nullopt;
    }
    return picture;
}

std::optional<vk::Image> OffscreenDrawing::Save(const std::string& file)
{
    std::string error;
    auto picture = Save(file, error);
    if (!picture)
        std::cerr << "velkaro-sim: " << error << "\n";
    return picture;
}

const char* OffscreenDrawing::backendName() const { return drawing_->backendName(); }
std::string OffscreenDrawing::driver() const { return window_->Describe(); }

} // namespace velkaro::sim
