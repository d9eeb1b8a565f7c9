#include "OffscreenDrawing.h"

#include "engine/render/Image.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"

namespace velkaro::sim {

std::unique_ptr<OffscreenDrawing> OffscreenDrawing::Create(int width, int height, std::string& error)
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
    renderer->RenderScreenOffscreen(width, height, 4);
    drawing->drawing_ = renderer.get();
    drawing->pending_ = std::move(renderer);
    drawing->width_ = width;
    drawing->height_ = height;
    return drawing;
}

OffscreenDrawing::~OffscreenDrawing()
{
    if (engine_)
        engine_->SetRenderer(nullptr);
    pending_.reset();
    window_.reset();
}

void OffscreenDrawing::Install(vk::Engine& engine)
{
    if (!pending_)
        return;
    engine.input().SetScreen(width_, height_);
    engine.SetRenderer(std::move(pending_));
    engine_ = &engine;
}

bool OffscreenDrawing::Save(const std::string& file, int& width, int& height, std::string& error)
{
    auto picture = drawing_->ReadPixels(nullptr);
    if (!picture) {
        error = "no picture";
        return false;
    }
    width = picture->width;
    height = picture->height;
    return vk::image::SavePng(file, *picture, &error);
}

const char* OffscreenDrawing::backendName() const { return drawing_->backendName(); }
std::string OffscreenDrawing::driver() const { return window_->Describe(); }

} // namespace velkaro::sim
