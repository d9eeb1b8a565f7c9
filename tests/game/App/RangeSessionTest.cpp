// The range session in process: a round asked to complete while paused, and the plinking round's
// result (cease-fire call, per-target cells) as the player sees it.
#include "support/TestWorld.h"

#include "App/RangeSession.h"
#include "App/RuntimeBootstrap.h"
#include "App/RuntimeBootstrapState.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using namespace RuntimeBootstrap;

class RangeSessionTest : public ::testing::Test {
protected:
    RangeSessionTest()
    {
        state = {};
        world.input().SetScreen(1080, 1920);
        Initialize();
        world.Step(5);
    }
    ~RangeSessionTest() override
    {
        EndRange();
        state = {};
    }

    void Start()
    {
        StartRange(CurrentSessionContext());
        world.Step(2);
    }

    bool PauseShown()
    {
        vk::SceneObject* hud = state.activeHud.Get();
        vk::Transform* overlay = hud ? hud->transform().Find("HudOverlayRoot/GameplayPauseOverlay") : nullptr;
        return overlay && overlay->gameObject().activeInHierarchy();
    }

    vk::test::TestWorld world;
};

TEST_F(RangeSessionTest, ARoundCompletedWhilePausedShowsItsResultOnlyAfterTheResume)
{
    Start();
    RequestGameplayPause();
    world.Step(1);
    ASSERT_TRUE(IsGameplayPaused());

    // The tutorial's closing message counts unscaled time and asks for the result while paused.
    RequestRoundComplete();
    world.Step(10);
    EXPECT_TRUE(IsGameplayPaused());
    EXPECT_TRUE(PauseShown()) << "the pause screen with its Resume card stays up";
    EXPECT_FALSE(IsRoundCompletePanelVisible());
    EXPECT_FALSE(state.roundCompleteSequenceActive);

    ResumeGameplay();
    world.Step(1);
    EXPECT_FALSE(IsGameplayPaused());
    EXPECT_EQ(world.scene().time().timeScale, 1);
    EXPECT_FALSE(PauseShown());
    EXPECT_TRUE(IsRoundCompletePanelVisible()) << "the result follows the resume";
}

} // namespace
} // namespace velkaro
