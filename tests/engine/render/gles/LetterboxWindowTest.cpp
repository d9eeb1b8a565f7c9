// A landscape window shows the portrait game centred with dark margins, and the SDL input source maps
// the pointer into it. Runs in a real SDL window (SDL's offscreen driver without a display).
#include "support/TestWorld.h"

#include "engine/input/SdlInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <gtest/gtest.h>

#include <array>

namespace vk {
namespace {

class LetterboxWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlesWindowOptions o = GlesWindowOptions::ContextOnly();
        o.width = 1280;
        o.height = 720;
        std::string error;
        window = GlesWindow::Create(o, &error);
        ASSERT_TRUE(window) << error;
        source = std::make_unique<SdlInputSource>(window->sdlWindow());
    }
    void TearDown() override
    {
        world.reset();
        source.reset();
        window.reset();
    }
    SDL_Event Button(bool pressed, int x, int y)
    {
        SDL_Event e{};
        e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = SDL_GetWindowID(window->sdlWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Feeds the events as one frame's and begins the frame.
    void Frame(std::initializer_list<SDL_Event> events)
    {
        for (const SDL_Event& e : events)
            source->Feed(world->input(), e);
        source->Update(world->input());
        world->input().BeginFrame(world->scene());
    }
    std::unique_ptr<GlesWindow> window;
    std::unique_ptr<SdlInputSource> source;
    std::unique_ptr<test::TestWorld> world = std::make_unique<test::TestWorld>();
};

TEST_F(LetterboxWindowTest, PointerMapsIntoTheCentredPortraitAndTheMarginTakesNoPress)
{
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window->sdlWindow(), &w, &h);
    ASSERT_EQ(w, 1280) << "the window keeps the size asked for";
    Frame({});
    EXPECT_EQ(source->gameArea(), (Rect{437, 0, 405, 720}));
    EXPECT_EQ(world->input().screenWidth(), 405);
    EXPECT_EQ(world->input().screenHeight(), 720);

    // A click near the game's top left corner is a touch there (origin bottom left).
    Frame({Button(true, 447, 10)});
    ASSERT_EQ(world->input().touchCount(), 1);
    EXPECT_EQ(world->input().GetTouch(0).position, (Vec2{10, 710}));
    EXPECT_TRUE(world->input().GetMouseButtonDown(0));
    Frame({Button(false, 447, 10)});
    Frame({});
    EXPECT_EQ(world->input().touchCount(), 0);

    // On the dark margin: neither a touch nor a click, and its release is not one either.
    Frame({Button(true, 100, 300)});
    EXPECT_EQ(world->input().touchCount(), 0);
    EXPECT_FALSE(world->input().GetMouseButton(0));
    Frame({Button(false, 100, 300)});
    EXPECT_FALSE(world->input().GetMouseButtonUp(0));

    // A resized window moves the game's screen with it.
    SDL_SetWindowSize(window->sdlWindow(), 900, 900);
    Frame({});
    SDL_GetWindowSizeInPixels(window->sdlWindow(), &w, &h);
    if (w == 900 && h == 900) {
        EXPECT_EQ(source->gameArea(), (Rect{197, 0, 506, 900}));
        EXPECT_EQ(world->input().screenWidth(), 506);
    }
}

TEST_F(LetterboxWindowTest, TheGameIsDrawnIntoItsAreaAndTheMarginsStayDark)
{
    std::string error;
    auto r = GlesRenderSystem::Create(&error);
    ASSERT_TRUE(r) << error;
    GlesRenderSystem& renderer = *r;
    world->engine().SetRenderer(std::move(r));
    Camera* camera = world->scene().CreateObject("Main Camera")->AddComponent<Camera>();
    camera->taggedMain = true;
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = {1, 0, 0, 1};

    source->Update(world->input());
    renderer.PlaceScreenInWindow(source->drawableWidth(), source->drawableHeight(), source->gameArea());
    world->Step();
    // The window's own pixels, before any swap.
    auto pixel = [](int x, int y) {
        std::array<std::uint8_t, 4> p{};
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
        return p;
    };
    for (const auto& [x, y] : {std::pair{437, 0}, std::pair{640, 360}, std::pair{841, 719}})
        EXPECT_GT(pixel(x, y)[0], 240) << "inside the game's area at " << x << "," << y;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{436, 360}, std::pair{842, 360}, std::pair{1279, 719}}) {
        const auto p = pixel(x, y);
        EXPECT_LT(p[0], 20) << "on the margin at " << x << "," << y;
        EXPECT_LT(p[2], 20);
    }
    // The game's own picture is the area's size, as screenshots read it.
    const auto image = renderer.ReadPixels(nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 405);
    EXPECT_EQ(image->height, 720);

    // A window the game fills again is drawn into directly.
    renderer.PlaceScreenInWindow(405, 720, Rect{0, 0, 405, 720});
    world->input().SetScreen(405, 720);
    world->Step();
    EXPECT_GT(pixel(10, 10)[0], 240);
}

} // namespace
} // namespace vk
