// The depth-of-field pass through the GLES back end offscreen: black and white bars near the camera
// (left half of the picture) and far from it (right half); whichever distance is in focus keeps its
// hard edges and the other one blurs, on the screen and in a camera's own picture.
#include "support/TestWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/gles/GlesRenderSystem.h"
#include "engine/render/gles/GlesWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vk {
namespace {

constexpr int W = 360, H = 640;
constexpr float Near = 0.8f, Far = 20.0f;

class DepthOfFieldScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlesWindowOptions o = GlesWindowOptions::ContextOnly();
        std::string error;
        window = GlesWindow::Create(o, &error);
        ASSERT_TRUE(window) << error;
        auto r = GlesRenderSystem::Create(&error);
        ASSERT_TRUE(r) << error;
        ASSERT_TRUE(r->SupportsDepthOfField());
        r->RenderScreenOffscreen(W, H);
        renderer = r.get();
        world = std::make_unique<test::TestWorld>();
        world->input().SetScreen(W, H);
        world->engine().SetRenderer(std::move(r));
        SceneObject* c = world->scene().CreateObject("Main Camera");
        cam = c->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
        cam->nearClipPlane = 0.02f;
        cam->fieldOfView = 50;
        // Bars as wide as 1/40 of the picture at their distance, side by side, filling half of it.
        Bars(Near, -1);
        Bars(Far, 1);
        dof = c->AddComponent<DepthOfField>();
        dof->aperture = 2.8f;
        dof->focalLength = 50;
        dof->kernelSize = DepthOfFieldKernel::Large;
    }
    void TearDown() override
    {
        world.reset();
        window.reset();
    }
    void Bars(float distance, float side)
    {
        const float halfHeight = distance * std::tan(25 * math::Deg2Rad);
        const float halfWidth = halfHeight * W / H;
        const float bar = 2 * halfWidth / 40;
        for (int i = 0; i < 20; ++i) {
            SceneObject* o = Primitives::Create(world->scene(), PrimitiveType::Quad, "Bar");
            o->transform().SetPosition({side * (i + 0.5f) * bar, 0, distance});
            o->transform().SetLocalScale({bar, 2 * halfHeight * 0.8f, 1});
            Material* m = o->GetComponent<MeshRenderer>()->material();
            m->SetShader(ShaderKind::Unlit);
            m->color = i % 2 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
        }
    }
    Image Frame()
    {
        world->Step();
        auto image = renderer->ReadPixels(cam->targetTexture.get());
        EXPECT_TRUE(image);
        return image ? *image : Image{};
    }
    // Sharp without the effect, then each distance in focus keeps its bars and blurs the others.
    void ExpectFocusOnEitherDistance()
    {
        dof->SetEnabled(false);
        const Image sharp = Frame();
        const double nearSharp = Sharpness(sharp, true), farSharp = Sharpness(sharp, false);
        ASSERT_GT(nearSharp, 10);
        ASSERT_GT(farSharp, 10);

        dof->SetEnabled(true);
        dof->focusDistance = Near;
        const Image nearFocus = Frame();
        EXPECT_GT(Sharpness(nearFocus, true), 0.85 * nearSharp) << "in focus: as drawn";
        EXPECT_LT(Sharpness(nearFocus, false), 0.5 * farSharp) << "far bars blurred";

        dof->focusDistance = Far;
        const Image farFocus = Frame();
        EXPECT_GT(Sharpness(farFocus, false), 0.85 * farSharp);
        EXPECT_LT(Sharpness(farFocus, true), 0.5 * nearSharp) << "near bars blurred";
        // A blurred bar edge becomes grey, not a shifted copy of the sharp one.
        const std::uint8_t* middle = farFocus.Pixel(W / 4, H / 2);
        EXPECT_GT(middle[0], 20);
        EXPECT_LT(middle[0], 235);
    }
    // Mean difference between horizontal neighbours along a row (the middle one by default), over one half.
    static double Sharpness(const Image& image, bool leftHalf, int y = H / 2)
    {
        const int from = leftHalf ? 1 : W / 2 + 1, to = leftHalf ? W / 2 : W;
        double sum = 0;
        for (int x = from; x < to; ++x)
            sum += std::abs(int(image.Pixel(x, y)[0]) - int(image.Pixel(x - 1, y)[0]));
        return sum / (to - from);
    }

    std::unique_ptr<GlesWindow> window;
    std::unique_ptr<test::TestWorld> world;
    GlesRenderSystem* renderer = nullptr;
    Camera* cam = nullptr;
    DepthOfField* dof = nullptr;
};

TEST_F(DepthOfFieldScreenshotTest, TheDistanceInFocusStaysSharpAndTheOtherBlurs)
{
    ExpectFocusOnEitherDistance();
}

// A camera drawing into a picture of its own: the pass writes there (the multisampled one through its
// resolve) and leaves the screen alone.
TEST_F(DepthOfFieldScreenshotTest, RenderTextureTargetsGetTheBlurToo)
{
    for (int samples : {1, 4}) {
        SCOPED_TRACE(samples);
        cam->targetTexture = std::make_shared<RenderTexture>(W, H, 24, samples);
        ExpectFocusOnEitherDistance();
    }
}

// Kept to the lower half of the picture, the blur leaves the upper half as drawn; the fade at the
// region's edge is the only way in between.
TEST_F(DepthOfFieldScreenshotTest, ARegionKeepsTheBlurInsideIt)
{
    dof->SetEnabled(false);
    const Image sharp = Frame();
    const int low = H / 4, high = 3 * H / 4;
    dof->SetEnabled(true);
    dof->focusDistance = Near;
    dof->region = {0, 0, 1, 0.5f};
    const Image image = Frame();
    EXPECT_LT(Sharpness(image, false, low), 0.5 * Sharpness(sharp, false, low)) << "far bars inside: blurred";
    EXPECT_GT(Sharpness(image, false, high), 0.95 * Sharpness(sharp, false, high)) << "far bars outside: as drawn";
    EXPECT_GT(Sharpness(image, true, low), 0.85 * Sharpness(sharp, true, low)) << "in focus inside: as drawn";

    dof->region = {0.5f, 0.5f, 0, 0}; // nothing may blur
    const Image none = Frame();
    EXPECT_GT(Sharpness(none, false, low), 0.95 * Sharpness(sharp, false, low));
}

} // namespace
} // namespace vk
