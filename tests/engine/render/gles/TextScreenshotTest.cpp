// Small labels drawn through the GLES back end offscreen: every letter must leave ink on the screen,
// however far below the font atlas's size the label is drawn.
#include "support/TestWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vk {
namespace {

constexpr int W = 240, H = 120;

TEST(TextScreenshotTest, EveryLetterOfASmallLabelLeavesInk)
{
    std::string error;
    auto window = GlesWindow::Create(GlesWindowOptions::ContextOnly(), &error);
    ASSERT_TRUE(window) << error;
    auto renderer = GlesRenderSystem::Create(&error);
    ASSERT_TRUE(renderer) << error;
    renderer->RenderScreenOffscreen(W, H);
    GlesRenderSystem* gles = renderer.get();
    auto world = std::make_unique<test::TestWorld>();
    world->input().SetScreen(W, H);
    world->engine().SetRenderer(std::move(renderer));
    Camera* camera = world->scene().CreateObject("Main Camera")->AddComponent<Camera>();
    camera->taggedMain = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 1};
    ui::CreateCanvas(world->scene(), "Canvas", nullptr, {float(W), float(H)}, 0.5f);
    world->Step();

    // Thin stems at the sizes a small window gives the menu's labels, wherever they fall between pixels.
    for (const int size : {8, 9, 10, 11, 12})
        for (const float phase : {0.0f, 0.25f, 0.5f, 0.75f}) {
            SCOPED_TRACE("font size " + std::to_string(size) + ", phase " + std::to_string(phase));
            Canvas* canvas = world->scene().FindObjectOfType<Canvas>();
            RectTransform* rect = ui::CreateElement(world->scene(), "Label", canvas->gameObject(), {0, 0}, {0, 0},
                                                    {float(W - 20), 30}, {0, 0});
            rect->pivot = {0, 0};
            rect->anchoredPosition = {10 + phase, 40 + phase};
            Text* text = ui::AddText(rect->gameObject(), "Dispersion: il1 Reset View Button", size,
                                     TextAnchor::MiddleLeft, {1, 1, 1, 1});
            world->Step();
            const auto image = gles->ReadPixels(nullptr);
            ASSERT_TRUE(image);
            const TextLayoutResult layout = text->Layout();
            const std::string letters = "Dispersion:il1ResetViewButton";
            ASSERT_EQ(layout.glyphs.size(), letters.size());
            // Glyph boxes are measured from the rectangle's lower left corner; here a unit is a pixel.
            const Vec3 corner = rect->GetWorldCorners()[0];
            for (size_t i = 0; i < layout.glyphs.size(); ++i) {
                const Rect& box = layout.glyphs[i].box;
                const int x0 = int(std::floor(corner.x + box.x)) - 1, x1 = int(std::ceil(corner.x + box.x + box.width)) + 1;
                const int y0 = int(std::floor(corner.y + box.y)) - 1, y1 = int(std::ceil(corner.y + box.y + box.height)) + 1;
                int ink = 0;
                for (int y = std::max(y0, 0); y < std::min(y1, H); ++y)
                    for (int x = std::max(x0, 0); x < std::min(x1, W); ++x)
                        ink = std::max(ink, int(image->Pixel(x, y)[0]));
                EXPECT_GT(ink, 90) << "letter '" << letters[i] << "' (" << i << ")";
            }
            world->scene().DestroyImmediate(rect->gameObject());
        }
    world.reset();
    window.reset();
}

} // namespace
} // namespace vk
