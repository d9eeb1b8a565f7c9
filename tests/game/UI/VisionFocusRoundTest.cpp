// The eye's focus in a real round: the display carries the selector and its controller, the selector
// hides while the gun is side-on, a drag while holding the gun changes the plane, the blur runs on
// the round's camera at the default preset, and the calibration round has none of it.
#include "support/TestWorld.h"

#include "Input/RangeGestureInput.h"
#include "Session/RangeSession.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/RuntimeBootstrapState.h"
#include "UI/VisionFocusController.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/NullRenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using namespace RuntimeBootstrap;

class VisionFocusRoundTest : public ::testing::Test {
protected:
    vk::test::TestWorld world;

    void SetUp() override
    {
        ResetState();
        world.input().SetScreen(1080, 1920);
        Initialize();
        world.Step(5);
        state.preferences.graphicsQualityMode = GraphicsQualityMode::High;
    }
    void TearDown() override
    {
        if (state.round.gameStarted)
            EndRange();
        world.Step(1);
        ResetState();
    }
    void Start(bool calibration)
    {
        state.selection.debugSightAdjustActive = calibration;
        StartRange(CurrentSessionContext());
        world.Step(2);
        ASSERT_TRUE(state.scene.activeHud);
    }
    vk::SceneObject* Indicator() const
    {
        vk::Transform* t = state.scene.activeHud->transform().Find("HudSafeArea/HudContentRoot/VisionFocusIndicator");
        return t ? &t->gameObject() : nullptr;
    }
    VisionFocusController* Focus() const { return state.scene.activeHud->GetComponent<VisionFocusController>(); }
    float IndicatorAlpha() const { return Indicator()->GetComponent<vk::CanvasGroup>()->alpha; }
    vk::DepthOfField* Blur()
    {
        vk::Camera* camera = vk::Camera::main(world.scene());
        return camera ? camera->gameObject()->GetComponent<vk::DepthOfField>() : nullptr;
    }
    RangeGestureInput* Gestures() const { return CurrentSessionContext()->gestureInput.Get(); }
    // One finger held in the middle of the screen, dragged by `dy` pixels over ten frames, lifted.
    void Drag(float dy)
    {
        const vk::Vec2 from{540, 800};
        world.input().QueueTouch(0, vk::TouchPhase::Began, from);
        world.Step();
        for (int i = 1; i <= 10; ++i) {
            world.input().QueueTouch(0, vk::TouchPhase::Moved, from + vk::Vec2(0, dy * float(i) / 10));
            world.Step();
        }
        world.input().QueueTouch(0, vk::TouchPhase::Ended, from + vk::Vec2(0, dy));
        world.Step();
    }
};

TEST_F(VisionFocusRoundTest, EveryRoundCarriesTheSelectorAndTheDragChangesWhatIsSharp)
{
    Start(false);
    vk::SceneObject* indicator = Indicator();
    ASSERT_TRUE(indicator) << "the display builds the focus selector";
    const struct {
        const char* row;
        const char* label;
    } rows[] = {{"FocusTarget", "target"}, {"FocusFront", "front"}, {"FocusBack", "back"}};
    for (const auto& r : rows) {
        vk::Transform* label = indicator->transform().Find(std::string(r.row) + "/Label");
        ASSERT_TRUE(label) << r.row;
        EXPECT_EQ(label->gameObject().GetComponent<vk::Text>()->text, r.label);
    }
    VisionFocusController* focus = Focus();
    ASSERT_TRUE(focus);
    EXPECT_TRUE(focus->realLifeFocusEnabled);
    EXPECT_EQ(focus->focusPlane, FocusPlane::Front);

    // The round opens side-on: the selector waits for the aiming pose.
    ASSERT_TRUE(Gestures()->IsGunRotated());
    EXPECT_EQ(IndicatorAlpha(), 0);
    Gestures()->SetGunRotated(false, false);
    world.Step(2);
    EXPECT_EQ(IndicatorAlpha(), 1);

    // The default preset blurs what is out of focus around the sight picture.
    vk::DepthOfField* blur = Blur();
    ASSERT_TRUE(blur);
    EXPECT_TRUE(blur->enabled());
    auto& renderer = static_cast<vk::NullRenderSystem&>(world.engine().renderer());
    const int drawn = renderer.depthOfFieldCount();
    world.Step();
    EXPECT_EQ(renderer.depthOfFieldCount(), drawn + 1);
    EXPECT_LT(renderer.lastDepthOfField().region.height, 1) << "the band through the sight picture at High";
    const float frontDistance = blur->focusDistance;
    EXPECT_LT(frontDistance, 1.5f);

    Drag(200); // up: outwards, to the target
    EXPECT_EQ(focus->focusPlane, FocusPlane::Target);
    EXPECT_GT(blur->focusDistance, 10) << "the lens follows the plane";
    Drag(-200); // down: back to the rear sight
    EXPECT_EQ(focus->focusPlane, FocusPlane::Back);
    EXPECT_LT(blur->focusDistance, frontDistance);
}

TEST_F(VisionFocusRoundTest, TheCalibrationRoundHasNoFocus)
{
    Start(true);
    ASSERT_TRUE(Indicator());
    ASSERT_TRUE(Focus());
    EXPECT_FALSE(Focus()->realLifeFocusEnabled);
    EXPECT_EQ(IndicatorAlpha(), 0);
    vk::DepthOfField* blur = Blur();
    EXPECT_TRUE(!blur || !blur->enabled());
}

} // namespace
} // namespace velkaro
