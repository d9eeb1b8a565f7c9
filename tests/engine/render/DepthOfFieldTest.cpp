#include "support/TestWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/NullRenderSystem.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vk {
namespace {

TEST(DepthOfFieldLens, CircleOfConfusionFollowsTheThinLensLaw)
{
    // 50 mm at f/2 focused at 2 m: the film circle far away is f^2 / (N (s - f)) = 0.641 mm across,
    // 0.641 / 24 of the picture height; its radius on a 1080-pixel picture is 14.42 pixels.
    EXPECT_NEAR(DepthOfField::RadiusAtInfinity(2, 2, 50, 1080), 14.42f, 0.01f);
    EXPECT_NEAR(DepthOfField::CircleOfConfusionRadius(1e6f, 2, 2, 50, 1080), 14.42f, 0.01f);
    EXPECT_FLOAT_EQ(DepthOfField::CircleOfConfusionRadius(2, 2, 2, 50, 1080), 0);
    // Halfway to the lens the circle is as large as at infinity, on the near side.
    EXPECT_NEAR(DepthOfField::CircleOfConfusionRadius(1, 2, 2, 50, 1080), -14.42f, 0.01f);
    // Twice the picture height, twice the pixels; twice the f-number, half the circle.
    EXPECT_NEAR(DepthOfField::RadiusAtInfinity(2, 2, 50, 2160), 28.84f, 0.02f);
    EXPECT_NEAR(DepthOfField::RadiusAtInfinity(2, 4, 50, 1080), 7.21f, 0.01f);
    // A focus inside the focal length or a zero aperture stays finite.
    EXPECT_TRUE(std::isfinite(DepthOfField::RadiusAtInfinity(0.01f, 0, 50, 1080)));
    EXPECT_GT(DepthOfField::UsableFocusDistance(0.01f, 50), 0.05f);
}

TEST(DepthOfFieldLens, KernelCapsScaleWithThePicture)
{
    EXPECT_FLOAT_EQ(DepthOfField::MaxBlurRadius(DepthOfFieldKernel::Small, 1080), 6);
    EXPECT_FLOAT_EQ(DepthOfField::MaxBlurRadius(DepthOfFieldKernel::VeryLarge, 1080), 16);
    EXPECT_FLOAT_EQ(DepthOfField::MaxBlurRadius(DepthOfFieldKernel::Medium, 2160), 18);
    EXPECT_LT(DepthOfField::MaxBlurRadius(DepthOfFieldKernel::Medium, 1080),
              DepthOfField::MaxBlurRadius(DepthOfFieldKernel::Large, 1080));
}

// An effect that only records the order it ran in.
class RecordingEffect : public ImageEffect {
public:
    std::vector<const char*>* log = nullptr;
    const char* name = "";
    void OnRenderImage(RenderTexture& source, RenderTexture* destination, RenderSystem& renderer) override
    {
        log->push_back(name);
        renderer.Blit(source, destination);
    }
};

TEST(DepthOfFieldEffect, RunsFirstOnTheCameraPictureWithTheCameraClipPlanes)
{
    test::TestWorld world;
    world.input().SetScreen(720, 1280);
    SceneObject* o = world.scene().CreateObject("Cam");
    auto* camera = o->AddComponent<Camera>();
    camera->nearClipPlane = 0.02f;
    camera->farClipPlane = 300;
    std::vector<const char*> order;
    // A picture flip added before the depth of field still runs after it: only the picture the
    // camera drew matches the depth.
    auto* flip = o->AddComponent<RecordingEffect>();
    flip->log = &order;
    flip->name = "flip";
    auto* dof = o->AddComponent<DepthOfField>();
    dof->focusDistance = 2;
    dof->aperture = 2;
    dof->focalLength = 50;
    dof->kernelSize = DepthOfFieldKernel::Large;
    world.Step();

    auto& null = static_cast<NullRenderSystem&>(world.engine().renderer());
    EXPECT_EQ(null.depthOfFieldCount(), 1);
    EXPECT_EQ(order, std::vector<const char*>{"flip"});
    EXPECT_EQ(null.lastBlit().destination, nullptr) << "the flip still ends on the screen";
    ASSERT_EQ(world.engine().renderer().lastFrames().size(), 1u);
    EXPECT_TRUE(world.engine().renderer().lastFrames()[0].keepDepth);
    const DepthOfFieldPass& pass = null.lastDepthOfField();
    EXPECT_FLOAT_EQ(pass.focusDistance, 2);
    EXPECT_NEAR(pass.radiusAtInfinity, 14.42f * 1280 / 1080, 0.02f);
    EXPECT_FLOAT_EQ(pass.maxRadiusPixels, 12.0f * 1280 / 1080);
    EXPECT_FLOAT_EQ(pass.nearClipPlane, 0.02f);
    EXPECT_FLOAT_EQ(pass.farClipPlane, 300);

    dof->SetEnabled(false);
    world.Step();
    EXPECT_EQ(null.depthOfFieldCount(), 1);
    EXPECT_FALSE(world.engine().renderer().lastFrames()[0].keepDepth) << "no depth kept for effects that do not read it";
}

} // namespace
} // namespace vk
