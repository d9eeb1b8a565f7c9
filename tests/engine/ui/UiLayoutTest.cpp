// Rect layout, canvas scaling, safe area, text layout and hit testing, all headless.
#include "UiFixture.h"
#include "support/TestWorld.h"

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Font.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

// Checks UI geometry, text, input and draw output against numbers worked out by hand. Tests built
// on the fixture add elements under its canvas, then read back world rectangles, hit results or
// the overlay draw list; the plain tests call layout, rich text and sprite functions directly.
// Input and drawing pass through the world's step, so those tests queue touches or build elements
// first, step, and only then assert. Eps is an absolute tolerance: floats near 1920 are about
// 0.0001 apart, so 0.001 absorbs a few rounding steps yet still catches a real offset.
constexpr float Eps = 1e-3f;

// Non-fatal checks, so one wrong edge still lets the other three be reported.
void ExpectRect(Rect r, float x, float y, float w, float h)
{
    EXPECT_NEAR(r.x, x, Eps);
    EXPECT_NEAR(r.y, y, Eps);
    EXPECT_NEAR(r.width, w, Eps);
    EXPECT_NEAR(r.height, h, Eps);
}

using test::UiFixture;

// The size is the anchor span plus sizeDelta, and the lower left corner is the anchor point plus
// the position minus pivot times size. For the second case that gives x = 1080 - 28 - 680 = 372.
TEST_F(UiFixture, AnchorsPivotAndPositionPlaceTheRectangle)
{
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect expectedWorld;
    };
    const Case cases[] = {
        // Fixed size at the centre.
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {440, 910, 200, 100}},
        // Bottom right, pivot at its right edge, 28 in from the right.
        {{1, 0}, {1, 0}, {1, 0}, {-28, 12}, {680, 72}, {1080 - 28 - 680, 12, 680, 72}},
        // Stretched along the bottom, 88 high.
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 88}, {0, 0, 1080, 88}},
        // Stretched fully with 80 insets on both sides (sizeDelta -160).
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-160, 0}, {80, 0, 920, 1920}},
        // Left middle, pivot on its left edge.
        {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {224, 96}, {24, 960 - 48, 224, 96}},
    };
    for (const Case& c : cases) {
        // Earlier elements stay on the canvas as siblings with the same name, so the cases also
        // rely on siblings not moving each other.
        RectTransform* rt = Element("E");
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.position;
        rt->sizeDelta = c.size;
        const Rect r = rt->worldBounds();
        ExpectRect(r, c.expectedWorld.x, c.expectedWorld.y, c.expectedWorld.width, c.expectedWorld.height);
    }
}

TEST_F(UiFixture, OffsetsAreInsetsFromTheAnchors)
{
    RectTransform* rt = Element("Inset");
    // Offsets act as insets only once the anchors span the parent, so the stretch comes first. The
    // upper right offset is negative to move inwards, leaving 1044 by 1900.
    rt->Stretch();
    rt->SetOffsetMin({18, 10});
    rt->SetOffsetMax({-18, -10});
    ExpectRect(rt->worldBounds(), 18, 10, 1080 - 36, 1920 - 20);
    EXPECT_NEAR(rt->offsetMin().x, 18, Eps);
    EXPECT_NEAR(rt->offsetMax().y, -10, Eps);

    // A child of a rotated parent turns with it: 180 degrees maps its corner to the opposite side.
    RectTransform* parent = Element("Turned");
    parent->Stretch();
    parent->transform().SetLocalEulerAngles({0, 0, 180});
    RectTransform* child = Element("Corner", parent->gameObject());
    child->anchorMin = child->anchorMax = child->pivot = {0, 0};
    child->sizeDelta = {100, 50};
    // The parent turns about its centre (540, 960), so the child's span of 0 to 100 by 0 to 50
    // lands on 980 to 1080 by 1870 to 1920.
    ExpectRect(child->worldBounds(), 980, 1870, 100, 50);
}

// The last argument weighs the two ratios: 0 follows the width alone, 1 the height alone.
TEST(CanvasScale, MatchesWidthAndHeightOnALogScale)
{
    const Vec2 ref{1080, 1920};
    EXPECT_NEAR(Canvas::ComputeScaleFactor({1080, 1920}, ref, 0.5f), 1, Eps);
    // Both ratios are one half here, so the weight makes no difference.
    EXPECT_NEAR(Canvas::ComputeScaleFactor({540, 960}, ref, 0.5f), 0.5f, Eps);
    // Twice as wide, same height: half way between 2 and 1 on a log scale is sqrt 2.
    EXPECT_NEAR(Canvas::ComputeScaleFactor({2160, 1920}, ref, 0.5f), std::sqrt(2.0f), Eps);
    EXPECT_NEAR(Canvas::ComputeScaleFactor({2160, 1920}, ref, 0.0f), 2, Eps);
    EXPECT_NEAR(Canvas::ComputeScaleFactor({2160, 1920}, ref, 1.0f), 1, Eps);
    // A zero width has no usable logarithm; the expected answer is a neutral scale of 1, not 0 or
    // infinity.
    EXPECT_NEAR(Canvas::ComputeScaleFactor({0, 1920}, ref, 0.5f), 1, Eps);
}

TEST_F(UiFixture, CanvasCoversTheScreenInCanvasUnits)
{
    world.input().SetScreen(720, 1280);
    world.Step();
    canvas->UpdateLayout();
    // 720/1080 and 1280/1920 are both two thirds, so the canvas keeps its 1080 x 1920 units while
    // its world bounds are in screen pixels.
    EXPECT_NEAR(canvas->scaleFactor(), 720.0f / 1080.0f, Eps);
    ExpectRect(canvas->rectTransform()->rect(), 0, 0, 1080, 1920);
    ExpectRect(canvas->rectTransform()->worldBounds(), 0, 0, 720, 1280);
    RectTransform* rt = Element("Box");
    rt->sizeDelta = {300, 300};
    // 300 units times two thirds is 200 pixels, centred on the screen's middle at (360, 640).
    ExpectRect(rt->worldBounds(), 360 - 100, 640 - 100, 200, 200);
}

TEST(SafeArea, AnchorsAreScreenFractionsAndMirrorToOneMinus)
{
    const SafeAreaAnchors plain = ComputeSafeAreaAnchors(1000, 2000, {0, 100, 1000, 1800}, false);
    // 100/2000 is 0.05 at the bottom, and (100 + 1800)/2000 is 0.95 at the top.
    EXPECT_NEAR(plain.anchorMin.y, 0.05f, Eps);
    EXPECT_NEAR(plain.anchorMax.y, 0.95f, Eps);
    const SafeAreaAnchors cut = ComputeSafeAreaAnchors(1000, 2000, {50, 0, 900, 1900}, true);
    // Mirrored: the notch at the top becomes a gap at the bottom; the x insets swap sides.
    EXPECT_NEAR(cut.anchorMin.x, 0.05f, Eps);
    EXPECT_NEAR(cut.anchorMax.x, 0.95f, Eps);
    EXPECT_NEAR(cut.anchorMin.y, 0.05f, Eps);
    EXPECT_NEAR(cut.anchorMax.y, 1.0f, Eps);
    // A screen of zero size cannot be divided by, so the anchors fall back to the full parent.
    const SafeAreaAnchors degenerate = ComputeSafeAreaAnchors(0, 0, {}, false);
    EXPECT_EQ(degenerate.anchorMin, Vec2(0, 0));
    EXPECT_EQ(degenerate.anchorMax, Vec2(1, 1));
}

TEST(RichText, ParsesTheTagsAndKeepsAnythingElseLiteral)
{
    // The unsupported u tag stays in the text and does not split it, so both of its tags and the E
    // form the fifth run.
    const auto runs = ParseRichText("A<b>B</b><color=#FF000080>C</color><size=20>D</size><u>E</u>", true);
    // Fatal on a mismatch, because the lines below index the runs.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "A");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_EQ(runs[1].text, "B");
    EXPECT_TRUE(runs[2].hasColor);
    EXPECT_NEAR(runs[2].color.r, 1, Eps);
    // The last two hex digits are the alpha: 80 is 128 of 255, about 0.5.
    EXPECT_NEAR(runs[2].color.a, 128 / 255.0f, Eps);
    EXPECT_EQ(runs[3].size, 20);
    EXPECT_EQ(runs[4].text, "<u>E</u>");
    EXPECT_EQ(StripRichText("<color=red>7</color> / <b>1</b>"), "7 / 1");
    // An opening tag whose colour cannot be parsed stays literal, while its closing tag is still
    // removed.
    EXPECT_EQ(StripRichText("<color=#zz>x</color>"), "<color=#zz>x");
    // With rich text switched off, the tags come through as ordinary characters in the first run.
    EXPECT_EQ(ParseRichText("<b>x</b>", false).front().text, "<b>x</b>");
}

TEST(TextLayoutTest, WrapsAlignsAndBestFitPicksTheLargestSizeThatFits)
{
    const auto font = Font::Default();
    ASSERT_TRUE(font);
    TextLayoutSettings s;
    s.fontSize = 40;
    s.alignment = TextAnchor::MiddleRight;
    s.wrap = false;
    const Rect area{0, 0, 680, 72};
    const TextLayoutResult one = LayoutText(*font, "7 / 1", area, s);
    ASSERT_FALSE(one.glyphs.empty());
    EXPECT_EQ(one.lineCount, 1);
    // Right aligned: the last glyph ends near the right edge.
    EXPECT_NEAR(one.glyphs.back().box.x + one.glyphs.back().box.width, 680, 6);

    // These settings carry over to the layouts below, which therefore all wrap from the upper
    // left.
    s.wrap = true;
    s.alignment = TextAnchor::UpperLeft;
    const TextLayoutResult wrapped = LayoutText(*font, "one two three four five six", {0, 0, 200, 1000}, s);
    EXPECT_GT(wrapped.lineCount, 1);
    EXPECT_LE(wrapped.width, 200 + Eps);

    // Truncation drops the lines that do not fit the height.
    const TextLayoutResult cut = LayoutText(*font, "a\nb\nc\nd", {0, 0, 200, font->lineHeight() * 40 / font->pixelHeight() * 2.5f}, s);
    // The box is 2.5 line heights tall at size 40, so two of the four lines fit whole and the
    // third would need 3.
    EXPECT_EQ(cut.lineCount, 2);
    EXPECT_FALSE(cut.fits);

    const std::string summary = "Plate 1: 5\nPlate 2: 10\nPlate 3: 0\nTotal: 15";
    const int best = BestFitFontSize(*font, summary, {0, 0, 400, 300}, s, 14, 41);
    EXPECT_GE(best, 14);
    EXPECT_LE(best, 41);
    s.fontSize = best;
    EXPECT_TRUE(LayoutText(*font, summary, {0, 0, 400, 300}, s).fits);
    // One size up must overflow, which shows that the result is the largest that fits. At 41 the
    // range itself was the limit, so nothing is claimed about 42.
    s.fontSize = best + 1;
    if (best < 41) {
        EXPECT_FALSE(LayoutText(*font, summary, {0, 0, 400, 300}, s).fits);
    }
    // Nothing fits: the minimum.
    EXPECT_EQ(BestFitFontSize(*font, summary, {0, 0, 10, 10}, s, 14, 41), 14);

    // A title that fits its box in height only by cutting its long word gets a size that keeps the word.
    const Rect title{0, 0, 188, 110};
    const int titleSize = BestFitFontSize(*font, "M1911 Competition", title, s, 26, 38);
    s.fontSize = titleSize;
    const TextLayoutResult kept = LayoutText(*font, "M1911 Competition", title, s);
    EXPECT_TRUE(kept.fits);
    EXPECT_FALSE(kept.brokeWord) << "size " << titleSize;
    // Two lines means one whole word on each.
    EXPECT_EQ(kept.lineCount, 2);
    // The top of the range does break the word, so the size chosen above must be below 38.
    s.fontSize = 38;
    EXPECT_TRUE(LayoutText(*font, "M1911 Competition", title, s).brokeWord) << "the largest size would cut it";
}

TEST(RoundedSprite, CornersAreCutToQuarterCircles)
{
    const auto sprite = Sprite::CreateRoundedRect(64, 11.5f, 12, "RuntimeRoundedSprite");
    ASSERT_TRUE(sprite && sprite->texture);
    const Texture2D& t = *sprite->texture;
    EXPECT_EQ(t.width(), 64);
    EXPECT_EQ(t.wrapMode, TextureWrapMode::Clamp);
    // The 12 pixel border covers the 11.5 radius, so the curved corners lie wholly inside the
    // border.
    EXPECT_EQ(sprite->border, Vec4(12));
    EXPECT_EQ(sprite->name, "RuntimeRoundedSprite");
    struct Px {
        int x, y;
        float alpha;
    };
    // Along the diagonal, (4, 4) is 7.5 x 1.414 = 10.6 from a corner centre at (11.5, 11.5),
    // inside the radius, while (3, 3) is 12.0 away and outside. 59 and 60 mirror them at the far
    // corner. Alpha is compared exactly, so the edge must be hard, without blended pixels.
    for (const Px p : {Px{0, 0, 0}, Px{63, 63, 0}, Px{0, 63, 0}, Px{4, 4, 1}, Px{3, 3, 0}, Px{32, 0, 1}, Px{0, 32, 1},
                       Px{32, 32, 1}, Px{59, 59, 1}, Px{60, 60, 0}})
        EXPECT_EQ(t.GetPixel(p.x, p.y).a, p.alpha) << p.x << "," << p.y;
}

TEST_F(UiFixture, HitTestingHonoursOrderGroupsAndRaycastTargets)
{
    EventSystem* events = ui::EnsureEventSystem(world.scene(), nullptr);
    RectTransform* back = Element("Back");
    back->sizeDelta = {400, 400};
    ui::AddImage(back->gameObject(), Color::White());
    RectTransform* front = Element("Front");
    front->sizeDelta = {100, 100};
    ui::AddImage(front->gameObject(), Color::White());
    const Vec2 centre{540, 960};
    // Both squares cover the centre, and the later sibling wins. Back spans x 340 to 740 and Front
    // 490 to 590, so x = 690 below reaches Back alone.
    EXPECT_EQ(events->Raycast(centre), front->gameObject());
    EXPECT_EQ(events->Raycast({540 + 150, 960}), back->gameObject());
    EXPECT_EQ(events->Raycast({10, 10}), nullptr);

    // A group that lets touches through hides the front element from pointers, not from drawing.
    auto* group = front->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    // The flag takes effect on the next query, with no step in between.
    EXPECT_EQ(events->Raycast(centre), back->gameObject());
    back->gameObject()->GetComponent<UiImage>()->raycastTarget = false;
    // Front is still let through by its group and Back is no longer a target, so nothing is left
    // to hit.
    EXPECT_EQ(events->Raycast(centre), nullptr);

    // The query reads the pointer's position in this frame's input.
    group->blocksRaycasts = true;
    world.input().QueueTouch(3, TouchPhase::Began, centre);
    world.input().QueueTouch(4, TouchPhase::Began, {5, 5});
    // Queued touches become the frame's input only in a step, so the pointer queries must follow
    // it.
    world.Step();
    EXPECT_TRUE(events->IsPointerOverGameObject(3));
    EXPECT_FALSE(events->IsPointerOverGameObject(4));
    // Finger 9 was never queued; an unknown finger counts as over nothing.
    EXPECT_FALSE(events->IsPointerOverGameObject(9));
    EXPECT_EQ(EventSystem::Current(world.scene()), events);
}

TEST_F(UiFixture, ButtonClicksOnPressAndReleaseOverItOnly)
{
    ui::EnsureEventSystem(world.scene(), nullptr);
    Button* button = ui::CreateButton(world.scene(), "Ok", canvas->gameObject(), "OK", 30, Color::White(), Color::Black());
    button->gameObject()->GetComponent<RectTransform>()->sizeDelta = {200, 100};
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // Press and release get a step each, so the button sees them in separate frames as a real tap
    // would arrive.
    auto tap = [&](Vec2 down, Vec2 up) {
        world.input().QueueTouch(0, TouchPhase::Began, down);
        world.Step();
        world.input().QueueTouch(0, TouchPhase::Ended, up);
        world.Step();
    };
    // The button covers 440 to 640 by 910 to 1010, so a small drift between press and release
    // still clicks.
    tap({540, 960}, {545, 962});
    EXPECT_EQ(clicks, 1);
    tap({540, 960}, {900, 100}); // released elsewhere
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 1);
    // Switched back on so that only the group can block the next tap.
    button->interactable = true;
    button->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    tap({540, 960}, {540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, VerticalLayoutStacksChildrenAndTheFitterSizesTheContent)
{
    ScrollRect* scroll = ui::CreateVerticalScrollView(world.scene(), "List", canvas->gameObject(), 10);
    RectTransform* view = scroll->gameObject()->GetComponent<RectTransform>();
    view->sizeDelta = {500, 300};
    for (int i = 0; i < 5; ++i) {
        RectTransform* row = Element("Row", scroll->content->gameObject());
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 100;
    }
    // Row positions and the content height are results of layout, so it must run before they are
    // read.
    canvas->UpdateLayout();
    const RectTransform& content = *scroll->content;
    // Five rows of 100 with four gaps of 10 make 540; there is no gap after the last row.
    EXPECT_NEAR(content.rect().height, 5 * 100 + 4 * 10, Eps);
    EXPECT_NEAR(content.rect().width, 500, Eps);
    const Rect top = content.transform().GetChild(0)->gameObject().GetComponent<RectTransform>()->worldBounds();
    const Rect second = content.transform().GetChild(1)->gameObject().GetComponent<RectTransform>()->worldBounds();
    const Rect viewBounds = view->worldBounds();
    // With y pointing up, the first child sits against the view's top edge and later ones go below
    // it.
    EXPECT_NEAR(top.y + top.height, viewBounds.y + viewBounds.height, Eps);
    EXPECT_NEAR(top.y - (second.y + second.height), 10, Eps);
    EXPECT_NEAR(top.width, 500, Eps);

    // Scrolling is kept inside the content's travel.
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, Eps);
    scroll->ScrollBy({0, 100});
    EXPECT_NEAR(content.anchoredPosition.y, 100, Eps);
    scroll->ScrollBy({0, 10000});
    // The travel is the content height less the view height, 540 - 300 = 240, so the oversized
    // scroll stops there.
    EXPECT_NEAR(content.anchoredPosition.y, 540 - 300, Eps);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0, Eps);
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(content.anchoredPosition.y, 0, Eps);
}

TEST_F(UiFixture, OverlayDrawsFollowSiblingOrderAndSkipHiddenElements)
{
    RectTransform* a = Element("A");
    ui::AddImage(a->gameObject(), Color::White());
    RectTransform* b = Element("B");
    ui::AddImage(b->gameObject(), {1, 0, 0, 1});
    RectTransform* hidden = Element("Hidden");
    ui::AddImage(hidden->gameObject(), Color::White());
    hidden->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    RectTransform* label = Element("Label");
    label->sizeDelta = {400, 100};
    ui::AddText(label->gameObject(), "Score: 0", 40, TextAnchor::MiddleCenter, Color::White());
    // The overlay list is read from the last rendered frame, so a step must come after the
    // elements are built.
    world.Step();
    const auto& draws = world.engine().renderer().lastOverlay();
    // A, B and Label remain; the element with zero group alpha adds no draw. Fatal, because the
    // draws are indexed below.
    ASSERT_EQ(draws.size(), 3u);
    // Red marks B, which proves that the second draw is the second sibling.
    EXPECT_EQ(draws[1].mesh->colors().front(), Color(1, 0, 0, 1));
    // The text draws one quad per visible character from the font atlas.
    EXPECT_EQ(draws[2].mesh->vertexCount(), 4 * 7);
    EXPECT_EQ(draws[2].material->mainTexture, std::shared_ptr<Texture>(Font::Default()->atlas()));
}

} // namespace
} // namespace vk
