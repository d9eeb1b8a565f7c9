#include "DrawnScreen.h"

#include "engine/runtime/Engine.h"

#include <cstdlib>

namespace velkaro::bench {

DrawnScreen::DrawnScreen()
{
    setenv("LP_NUM_THREADS", "2", 0);
    window_ = vk::GlesWindow::Create(vk::GlesWindowOptions::ContextOnly(), &error_);
}

void DrawnScreen::Install(vk::Engine& engine)
{
    auto renderer = vk::GlesRenderSystem::Create(&error_);
    if (!renderer)
        return;
    renderer->RenderScreenOffscreen(ScreenWidth, ScreenHeight, 1);
    gles_ = renderer.get();
    engine.input().SetScreen(ScreenWidth, ScreenHeight);
    engine.SetRenderer(std::move(renderer));
}

} // namespace velkaro::bench
