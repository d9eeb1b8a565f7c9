// The pause card of a round: its title, body and buttons stay apart on every screen a phone or a small
// desktop window gives it.
#include "support/TestWorld.h"
#include "support/UiGeometry.h"

#include "Session/RangeSession.h"
#include "Session/RangeSessionContext.h"
#include "Session/RuntimeBootstrap.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

using RuntimeBootstrap::ResetState;
using RuntimeBootstrap::state;

// Null covers two cases: the path leads nowhere, or the node found there has no RectTransform.
const vk::RectTransform* RectAt(const vk::Transform& card, const char* path)
{
    const vk::Transform* t = card.Find(path);
    return t ? t->gameObject().GetComponent<vk::RectTransform>() : nullptr;
}

TEST(GameplayPauseUiTest, TheTitleBodyAndButtonsOfThePauseCardDoNotOverlap)
{
    struct Screen {
        int width, height;
    };
    // Height over width runs from 1.67 (480x800) through 1.78 (720x1280) to 2.22 (1080x2400 and
    // 1440x3200).
    for (const Screen screen : {Screen{720, 1280}, Screen{1080, 1920}, Screen{1080, 2400}, Screen{480, 800}, Screen{1440, 3200}}) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        ResetState();
        vk::test::TestWorld world;
        // The size is set before Initialize, so the session starts out at it instead of being
        // resized later.
        world.input().SetScreen(screen.width, screen.height);
        RuntimeBootstrap::Initialize();
        world.Step(5);
        RuntimeBootstrap::StartRange(RuntimeBootstrap::CurrentSessionContext());
        world.Step(2);
        RuntimeBootstrap::RequestGameplayPause();
        world.Step(1);
        ASSERT_TRUE(RuntimeBootstrap::IsGameplayPaused());
        vk::SceneObject* overlay = RuntimeBootstrap::CurrentSessionContext()->gameplayPauseOverlay.Get();
        // A failed ASSERT leaves the whole test, remaining screens included, while the EXPECTs
        // below let the other sizes still run.
        ASSERT_TRUE(overlay && overlay->activeInHierarchy());
        const vk::Transform& card = overlay->transform().Find("PauseCard")->gameObject().transform();
        const vk::Rect cardRect = vk::test::WorldRect(*card.gameObject().GetComponent<vk::RectTransform>());
        const vk::Rect title = vk::test::InkRect(*card.Find("PauseTitle")->gameObject().GetComponent<vk::Text>());
        const vk::Rect body = vk::test::InkRect(*card.Find("PauseBody")->gameObject().GetComponent<vk::Text>());
        const vk::Rect resume = vk::test::WorldRect(*RectAt(card, "ResumeButton"));
        const vk::Rect menu = vk::test::WorldRect(*RectAt(card, "BackToMenuButton"));
        // Neighbours are compared in pairs down the column: title with body, body with resume,
        // resume with menu.
        EXPECT_FALSE(vk::test::Overlaps(title, body)) << title << " / " << body;
        EXPECT_FALSE(vk::test::Overlaps(body, resume)) << body << " / " << resume;
        EXPECT_FALSE(vk::test::Overlaps(resume, menu)) << resume << " / " << menu;
        // y grows upward, so the larger y is the higher piece.
        EXPECT_GT(title.y, body.y) << "the title reads first";
        EXPECT_GT(resume.y, menu.y);
        // Pieces pushed off the card would still pass the overlap checks; this keeps all four
        // within its edges.
        for (const vk::Rect& piece : {title, body, resume, menu})
            EXPECT_TRUE(vk::test::Inside(piece, cardRect)) << piece << " in " << cardRect;
    }
    // The last world is gone by now, but the session's state is global and would reach the next
    // test in the same program.
    ResetState();
}

} // namespace
} // namespace velkaro
