// The user interface keeps its meshes, text measurements and layout between frames: what changed must
// show in the next frame, what did not must not be rebuilt, and caches must notice elements that were
// added, moved, disabled or destroyed.
#include "UiFixture.h"

#include "engine/core/Scene.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <functional>
#include <string>

namespace vk {
namespace {

using test::UiFixture;

// Checks that the user interface redraws what changed and leaves the rest alone. A test builds
// elements through the fixture, steps the world so that a frame is drawn, then changes something
// and looks at the overlay draws, the mesh versions, the resolved text or the object a raycast
// finds. An unchanged mesh version is taken to mean that nothing was rebuilt. Some tests ask for
// text sizes, raycasts or canvas state without stepping first, because those answers must be
// current within the frame. Positions assume a canvas of 1080 by 1920, centred on 540, 960.
constexpr float Eps = 1e-3f;

struct RetainedFixture : UiFixture {
    // The list belongs to the renderer and is refilled by a step, so the tests keep the mesh
    // pointer across steps and not a pointer to a draw.
    const std::vector<OverlayDraw>& Draws() { return world.engine().renderer().lastOverlay(); }
    // The draw whose mesh belongs to `graphic`'s object, found by its first vertex inside the element.
    const OverlayDraw* DrawOf(const Graphic* graphic)
    {
        // The match goes by position, with 40 units of slack on each side because a first vertex
        // need not lie inside the rectangle. If two elements are closer than that, the earlier
        // draw wins, so callers have to keep them apart.
        const Rect box = graphic->rectTransform()->worldBounds();
        for (const OverlayDraw& d : Draws())
            if (d.mesh && d.mesh->vertexCount() > 0) {
                const Vec3 v = d.mesh->vertices().front();
                if (v.x >= box.x - 40 && v.x <= box.x + box.width + 40 && v.y >= box.y - 40 && v.y <= box.y + box.height + 40)
                    return &d;
            }
        return nullptr;
    }
    Text* Label(const char* name, const std::string& value, Vec2 position = {0, 0})
    {
        RectTransform* rt = Element(name);
        rt->sizeDelta = {600, 120};
        rt->anchoredPosition = position;
        return ui::AddText(rt->gameObject(), value, 40, TextAnchor::MiddleCenter, Color::White());
    }
};

TEST_F(RetainedFixture, ATextChangeShowsInTheNextDrawAndRewritingTheSameValuesRebuildsNothing)
{
    Text* text = Label("Score", "Score: 0");
    RectTransform* rt = text->rectTransform();
    world.Step();
    ASSERT_EQ(Draws().size(), 1u);
    const Mesh* mesh = Draws()[0].mesh;
    // A visible character takes four vertices and a space takes none: "Score: 0" has eight
    // characters, seven of them visible, which makes 28.
    EXPECT_EQ(mesh->vertexCount(), 4 * 7);

    // What a HUD does every frame: assign the values it already shows.
    const std::uint64_t version = mesh->version();
    // The string is built anew each time, so only a comparison by value can tell that nothing
    // changed. Three rounds also catch a rebuild that comes a frame late.
    for (int i = 0; i < 3; ++i) {
        text->text = std::string("Score: ") + "0";
        text->color = Color::White();
        text->fontSize = 40;
        rt->sizeDelta = {600, 120};
        world.Step();
    }
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].mesh, mesh);
    EXPECT_EQ(mesh->version(), version);

    text->text = "Score: 10";
    world.Step();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].mesh->vertexCount(), 4 * 8);
    EXPECT_NE(Draws()[0].mesh->version(), version);
}

// The changes run in table order and pile up on the same two elements. Each one must be drawn
// completely within one step, and a further step must leave the mesh alone.
TEST_F(RetainedFixture, EveryInputOfATextOrImageRebuildsItsDraw)
{
    Text* text = Label("Label", "Hello", {0, 300});
    RectTransform* box = Element("Box");
    box->sizeDelta = {200, 100};
    box->anchoredPosition = {0, -300};
    UiImage* image = ui::AddImage(box->gameObject(), Color::White());
    const auto rounded = Sprite::CreateRoundedRect(64, 11.5f, 12, "Rounded");
    struct Change {
        const char* what;
        std::function<void()> apply;
        Graphic* graphic;
    };
    // The order matters: the outline rows look up the component that "outline added" creates, and
    // the border row edits the sprite that the row before it assigned. The canvas scale, which
    // affects both elements, comes last.
    const Change changes[] = {
        {"text", [&] { text->text = "Hello!"; }, text},
        {"font size", [&] { text->fontSize = 30; }, text},
        {"alignment", [&] { text->alignment = TextAnchor::UpperLeft; }, text},
        {"bold", [&] { text->fontStyle = FontStyle::Bold; }, text},
        {"best fit", [&] { text->resizeTextForBestFit = true; }, text},
        {"colour", [&] { text->color = {1, 0, 0, 1}; }, text},
        {"tint", [&] { text->tint = {0.5f, 0.5f, 0.5f, 1}; }, text},
        {"outline added", [&] { text->gameObject()->AddComponent<Outline>(); }, text},
        {"outline colour", [&] { text->GetComponent<Outline>()->effectColor = {0, 0, 1, 1}; }, text},
        {"outline off", [&] { text->GetComponent<Outline>()->SetEnabled(false); }, text},
        {"rectangle width", [&] { text->rectTransform()->sizeDelta.x = 300; }, text},
        {"position", [&] { text->rectTransform()->anchoredPosition.x = 50; }, text},
        {"rotation", [&] { text->transform().SetLocalEulerAngles({0, 0, 10}); }, text},
        {"image colour", [&] { image->color = {0, 1, 0, 1}; }, image},
        {"sprite", [&] { image->SetSprite(rounded, ImageType::Sliced); }, image},
        {"sprite border edited in place", [&] { rounded->border = Vec4(4); }, image},
        {"image height", [&] { box->sizeDelta.y = 150; }, image},
        {"parent moved", [&] { canvas->transform().SetLocalScale({0.5f, 0.5f, 1}); }, image},
    };
    world.Step();
    for (const Change& c : changes) {
        const OverlayDraw* before = DrawOf(c.graphic);
        ASSERT_NE(before, nullptr) << c.what;
        const Mesh* mesh = before->mesh;
        // These are copies because the mesh is rewritten in place; references would show the new
        // data on both sides of the comparison.
        const std::vector<Vec3> vertices = mesh->vertices();
        const std::vector<Color> colours = mesh->colors();
        const std::uint64_t version = mesh->version();
        c.apply();
        world.Step();
        EXPECT_NE(mesh->version(), version) << c.what;
        // A new version alone could come from writing identical data. Some rows alter only
        // vertices and others only colours, so a difference in either one is enough.
        EXPECT_TRUE(mesh->vertices() != vertices || mesh->colors() != colours) << c.what;
        // And nothing more once the change has been drawn.
        const std::uint64_t after = mesh->version();
        world.Step();
        EXPECT_EQ(mesh->version(), after) << c.what;
    }
    EXPECT_EQ(image->mainTexture(), rounded->texture);
}

TEST_F(RetainedFixture, TheScreenSizeRescalesTheDrawsAndAHiddenGraphicDrawsAgainWhenShown)
{
    RectTransform* box = Element("Box");
    box->sizeDelta = {200, 100};
    UiImage* image = ui::AddImage(box->gameObject(), Color::White());
    world.Step();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_NEAR(Draws()[0].mesh->vertices()[0].x, 440, Eps);

    // The screen is half the reference size both ways, so the box that ran from 440 to 640 must
    // now run from 220 to 320, although the element itself was not touched.
    world.input().SetScreen(540, 960);
    world.Step();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_NEAR(Draws()[0].mesh->vertices()[0].x, 220, Eps);
    EXPECT_NEAR(Draws()[0].mesh->vertices()[2].x, 320, Eps);

    struct Hide {
        const char* what;
        std::function<void(bool)> show;
    };
    CanvasGroup* group = box->gameObject()->AddComponent<CanvasGroup>();
    // Each way of hiding is undone before the next, so a failure points to a single cause. Zero
    // alpha must give no draw at all, not an invisible one.
    const Hide hides[] = {
        {"component disabled", [&](bool on) { image->SetEnabled(on); }},
        {"object inactive", [&](bool on) { box->gameObject()->SetActive(on); }},
        {"canvas inactive", [&](bool on) { canvas->gameObject()->SetActive(on); }},
        {"group alpha", [&](bool on) { group->alpha = on ? 1.0f : 0.0f; }},
        {"transparent colour", [&](bool on) { image->color.a = on ? 1.0f : 0.0f; }},
    };
    for (const Hide& h : hides) {
        h.show(false);
        world.Step();
        EXPECT_TRUE(Draws().empty()) << h.what;
        h.show(true);
        world.Step();
        ASSERT_EQ(Draws().size(), 1u) << h.what;
        EXPECT_NEAR(Draws()[0].mesh->vertices()[0].x, 220, Eps) << h.what;
        EXPECT_EQ(Draws()[0].mesh->colors()[0].a, 1.0f) << h.what;
    }
    // Partial alpha must still draw: the group's 0.5 times the image's own 1 ends up in the vertex
    // colours.
    group->alpha = 0.5f;
    world.Step();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_NEAR(Draws()[0].mesh->colors()[0].a, 0.5f, Eps);
}

TEST_F(RetainedFixture, DrawOrderFollowsSiblingChangesAndNewOrDestroyedElements)
{
    RectTransform* a = Element("A");
    ui::AddImage(a->gameObject(), {1, 0, 0, 1});
    RectTransform* b = Element("B");
    b->anchoredPosition = {300, 0};
    ui::AddImage(b->gameObject(), {0, 1, 0, 1});
    // Each image has its own colour, so the first vertex colour of a draw tells which element it
    // came from.
    auto colours = [&] {
        std::vector<Color> out;
        for (const OverlayDraw& d : Draws())
            out.push_back(d.mesh->colors().front());
        return out;
    };
    world.Step();
    EXPECT_EQ(colours(), (std::vector<Color>{{1, 0, 0, 1}, {0, 1, 0, 1}}));
    // Only the order changes here and no geometry, so watching for rebuilt meshes would not be
    // enough to notice it.
    b->transform().SetAsFirstSibling();
    world.Step();
    EXPECT_EQ(colours(), (std::vector<Color>{{0, 1, 0, 1}, {1, 0, 0, 1}}));

    // A child draws after its parent and before the parent's next sibling, so the order becomes B,
    // A, C.
    RectTransform* c = Element("C", a->gameObject());
    ui::AddImage(c->gameObject(), {0, 0, 1, 1});
    world.Step();
    EXPECT_EQ(colours(), (std::vector<Color>{{0, 1, 0, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}}));

    // Moved under another parent, then destroyed.
    EXPECT_NEAR(Draws()[2].mesh->vertices()[0].x, 490, Eps);
    // Passing false keeps the local placement, so C jumps to its new parent. B is centred on 540 +
    // 300 = 840, and the left edge of C goes from 540 - 50 = 490 to 840 - 50 = 790.
    c->transform().SetParent(&b->transform(), false);
    world.Step();
    EXPECT_EQ(colours(), (std::vector<Color>{{0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}}));
    EXPECT_NEAR(Draws()[1].mesh->vertices()[0].x, 790, Eps);
    // A destroyed object still draws in its last frame (it goes at the end of it).
    world.scene().Destroy(b->gameObject());
    world.Step(2);
    EXPECT_EQ(colours(), (std::vector<Color>{{1, 0, 0, 1}}));
    // Only the component is destroyed this time. Its object stays, and one step is enough for the
    // draw to vanish.
    world.scene().Destroy(a->GetComponent<UiImage>());
    world.Step();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(RetainedFixture, ALayoutFollowsItsParentsSizeItsChildrenAndTheirTexts)
{
    RectTransform* column = Element("Column");
    column->sizeDelta = {400, 1000};
    auto* group = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    // The group sets the width and height of its rows, taking the heights from their
    // LayoutElement. Without forced expansion the spare height of the 1000-unit column is not
    // shared out, so a row stays 100 high and the tops lie 100 + 10 = 110 apart.
    group->childControlWidth = group->childControlHeight = true;
    group->childForceExpandHeight = false;
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 3; ++i) {
        rows.push_back(Element("Row", column->gameObject()));
        rows.back()->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 100;
    }
    auto top = [&](const RectTransform* r) { return r->worldBounds().y + r->worldBounds().height; };
    world.Step();
    EXPECT_NEAR(rows[1]->rect().width, 400, Eps);
    EXPECT_NEAR(top(rows[0]) - top(rows[1]), 110, Eps);

    column->sizeDelta.x = 600;
    world.Step();
    for (const RectTransform* r : rows)
        EXPECT_NEAR(r->rect().width, 600, Eps);

    // The distance between two tops depends on the height of the upper row: 200 + 10 = 210.
    rows[1]->GetComponent<LayoutElement>()->preferredHeight = 200;
    world.Step();
    EXPECT_NEAR(top(rows[1]) - top(rows[2]), 210, Eps);

    rows[0]->gameObject()->SetActive(false);
    world.Step();
    EXPECT_NEAR(top(rows[1]), top(column), Eps);
    rows[0]->gameObject()->SetActive(true);
    // The row is active again but opts out of the layout, which must place the others just as the
    // inactive row did.
    rows[0]->GetComponent<LayoutElement>()->ignoreLayout = true;
    world.Step();
    EXPECT_NEAR(top(rows[1]), top(column), Eps);
    rows[0]->GetComponent<LayoutElement>()->ignoreLayout = false;

    RectTransform* added = Element("Added", column->gameObject());
    added->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 50;
    world.Step();
    // The distance is set by the third row, which is 100 high, so the new row's own height of 50
    // plays no part in it.
    EXPECT_NEAR(top(rows[2]) - top(added), 110, Eps);
    EXPECT_NEAR(added->rect().width, 600, Eps);

    world.scene().Destroy(rows[1]->gameObject());
    world.Step(2);
    EXPECT_NEAR(top(rows[0]) - top(rows[2]), 110, Eps);

    // A fitted label grows with its text.
    RectTransform* labelRect = Element("Fitted");
    Text* label = ui::AddText(labelRect->gameObject(), "ab", 40, TextAnchor::MiddleLeft, Color::White());
    labelRect->gameObject()->AddComponent<ContentSizeFitter>()->horizontalFit = FitMode::PreferredSize;
    world.Step();
    const float narrow = labelRect->rect().width;
    label->text = "abcdef";
    world.Step();
    // Three times as many letters are compared with only twice the width, which leaves room for
    // letters of different widths.
    EXPECT_GT(labelRect->rect().width, narrow * 2);
    EXPECT_NEAR(labelRect->rect().width, label->preferredWidth(), Eps);
}

TEST_F(RetainedFixture, BestFitFollowsTheRectangleAndTheText)
{
    Text* text = Label("Fit", "A fairly long caption to fit");
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 80;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    // This test takes no step at all, so the size has to be right whenever it is asked for: a
    // change to the rectangle or the text must make the previous result invalid at once.
    const int wide = text->resolvedFontSize();
    text->rectTransform()->sizeDelta.x = 300;
    const int narrow = text->resolvedFontSize();
    EXPECT_LT(narrow, wide);
    text->text = "Short";
    EXPECT_GT(text->resolvedFontSize(), narrow);
    EXPECT_EQ(text->Layout().glyphs.size(), 5u);
}

TEST_F(RetainedFixture, TheCanvasTextScaleGrowsTextOnlyAsFarAsItsRectangleHoldsIt)
{
    Text* roomy = Label("Roomy", "Start");            // 600 x 120 at 40: room to grow
    Text* tight = Label("Tight", "Start Round", {0, 300});
    tight->rectTransform()->sizeDelta = {600, 46};    // one line of 40 and a little more
    Text* fitted = Label("Fitted", "A fairly long caption to fit", {0, -300});
    fitted->resizeTextForBestFit = true;
    fitted->resizeTextMinSize = 10;
    // Scaled by 1.25 this limit becomes 37.5, which is why up to 38 is accepted below.
    fitted->resizeTextMaxSize = 30;
    world.Step();
    const int fittedNormal = fitted->resolvedFontSize();
    EXPECT_EQ(roomy->resolvedFontSize(), 40);
    EXPECT_EQ(tight->resolvedFontSize(), 40);

    canvas->textScale = 1.25f;
    world.Step();
    EXPECT_EQ(roomy->resolvedFontSize(), 50);
    const int tightLarge = tight->resolvedFontSize();
    EXPECT_GE(tightLarge, 40) << "never smaller than asked for";
    EXPECT_LT(tightLarge, 50) << "a line at 50 would be truncated away in a 46-pixel box";
    // The space has no glyph, so ten are expected for eleven characters. A truncated line would
    // give fewer.
    EXPECT_EQ(tight->Layout().glyphs.size(), std::string("StartRound").size()) << "every letter still shows";
    EXPECT_GE(fitted->resolvedFontSize(), fittedNormal);
    EXPECT_LE(fitted->resolvedFontSize(), 38) << "best fit stays within its scaled range";
    ASSERT_NE(DrawOf(roomy), nullptr);

    // Going back must give the first sizes again. A scale applied on top of the size resolved
    // before would not return to them.
    canvas->textScale = 1;
    world.Step();
    EXPECT_EQ(roomy->resolvedFontSize(), 40);
    EXPECT_EQ(fitted->resolvedFontSize(), fittedNormal);
}

TEST(TextLayoutReuse, LayingOutIntoAUsedResultMatchesAFreshLayout)
{
    const auto font = Font::Default();
    ASSERT_TRUE(font);
    struct Case {
        const char* text;
        Rect area;
        bool wrap, truncate;
    };
    // Each case is laid out into the result the one before it filled: long to short, fitting to not.
    const Case cases[] = {
        {"A long line that wraps into <color=#ff0000>several</color> lines of <b>text</b>", {0, 0, 300, 1000}, true, true},
        {"12", {0, 0, 300, 100}, true, true},
        {"a\nb\nc\nd", {0, 0, 200, 60}, false, true},
        {"", {0, 0, 200, 60}, true, true},
        {"<size=60>Big</size> and small", {10, 20, 500, 200}, false, false},
    };
    // Declared outside the loop so that each case starts with the glyphs, measurements and flags
    // of the previous one, which the layout has to replace completely.
    TextLayoutResult reused;
    for (const Case& c : cases) {
        TextLayoutSettings s;
        s.fontSize = 30;
        s.wrap = c.wrap;
        s.truncate = c.truncate;
        // This overload writes into the caller's result, while the one below returns a new one.
        // Their input is the same, so a difference points to leftovers.
        LayoutText(*font, c.text, c.area, s, reused);
        const TextLayoutResult fresh = LayoutText(*font, c.text, c.area, s);
        EXPECT_EQ(reused.glyphs.size(), fresh.glyphs.size()) << c.text;
        EXPECT_EQ(reused.width, fresh.width) << c.text;
        EXPECT_EQ(reused.height, fresh.height) << c.text;
        EXPECT_EQ(reused.lineCount, fresh.lineCount) << c.text;
        EXPECT_EQ(reused.fits, fresh.fits) << c.text;
        // The size check above does not stop the test, so the shorter length keeps the index in
        // range.
        for (size_t i = 0; i < std::min(reused.glyphs.size(), fresh.glyphs.size()); ++i) {
            EXPECT_EQ(reused.glyphs[i].box, fresh.glyphs[i].box) << c.text;
            EXPECT_EQ(reused.glyphs[i].color, fresh.glyphs[i].color) << c.text;
        }
    }
}

TEST_F(RetainedFixture, PointersFindElementsAddedMovedOrDestroyedSinceTheLastFrame)
{
    EventSystem* events = ui::EnsureEventSystem(world.scene(), nullptr);
    RectTransform* back = Element("Back");
    back->sizeDelta = {400, 400};
    ui::AddImage(back->gameObject(), Color::White());
    const Vec2 centre{540, 960};
    world.Step();
    EXPECT_EQ(events->Raycast(centre), back->gameObject());

    RectTransform* front = Element("Front");
    front->sizeDelta = {100, 100};
    UiImage* frontImage = ui::AddImage(front->gameObject(), Color::White());
    // No step has been taken since the front element was created, so the raycast itself has to
    // notice it.
    EXPECT_EQ(events->Raycast(centre), front->gameObject());

    front->anchoredPosition = {300, 0};
    EXPECT_EQ(events->Raycast(centre), back->gameObject());
    // The front element now spans 790 to 890 around 540 + 300 = 840, while the back one ends at
    // 740, so each of the two points has one candidate.
    EXPECT_EQ(events->Raycast({840, 960}), front->gameObject());
    front->anchoredPosition = {0, 0};
    world.Step();

    // A component being destroyed no longer catches pointers, even before the end of the frame.
    world.scene().Destroy(frontImage);
    EXPECT_EQ(events->Raycast(centre), back->gameObject());
    world.Step();
    EXPECT_EQ(events->Raycast(centre), back->gameObject());
    world.scene().Destroy(back->gameObject());
    world.Step();
    EXPECT_EQ(events->Raycast(centre), nullptr);

    // A second canvas drawn on top.
    Canvas* top = ui::CreateCanvas(world.scene(), "Top", nullptr, {1080, 1920}, 0.5f);
    top->sortingOrder = 5;
    RectTransform* cover = ui::CreateElement(world.scene(), "Cover", top->gameObject());
    ui::AddImage(cover->gameObject(), Color::White());
    EXPECT_EQ(events->Raycast(centre), cover->gameObject());
    // Disabling the canvas component must put its elements out of reach at once, although their
    // objects are still active.
    top->SetEnabled(false);
    EXPECT_EQ(events->Raycast(centre), nullptr);

    world.scene().Destroy(events->gameObject());
    world.Step();
    EXPECT_EQ(EventSystem::Current(world.scene()), nullptr);
}

TEST_F(RetainedFixture, ATouchSeesWhatAnEarlierTouchsClickChangedInTheSameFrame)
{
    EventSystem* events = ui::EnsureEventSystem(world.scene(), nullptr);
    Button* hide = ui::CreateButton(world.scene(), "Hide", canvas->gameObject(), "Hide", 30, Color::White(), Color::Black());
    hide->GetComponent<RectTransform>()->anchoredPosition = {-300, 0};
    // Beneath the panel: what the second touch must press once the panel is gone.
    Button* back = ui::CreateButton(world.scene(), "Back", canvas->gameObject(), "", 30, Color::White(), Color::Black());
    back->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
    Button* panel = ui::CreateButton(world.scene(), "Panel", canvas->gameObject(), "Panel", 30, Color::White(), Color::Black());
    // Created after Back and in the same place, the panel lies on top and takes the press for as
    // long as it is active.
    panel->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
    hide->onClick.Add([&] { panel->gameObject()->SetActive(false); });
    world.input().QueueTouch(0, TouchPhase::Began, {240, 960});
    world.Step();
    world.input().QueueTouch(0, TouchPhase::Ended, {240, 960});
    // This is queued after the release, so the click hides the panel first. The second touch must
    // be tested against the elements as they are then, not against a list gathered at the start of
    // the frame.
    world.input().QueueTouch(1, TouchPhase::Began, {840, 960});
    world.Step();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_EQ(events->pressedObject(1), back->gameObject());
}

TEST_F(RetainedFixture, ACanvasBelowAnotherBecomesARootWhenTheOuterOneGoes)
{
    RectTransform* holder = Element("Holder");
    Canvas* inner = holder->gameObject()->AddComponent<Canvas>();
    EXPECT_FALSE(inner->isRootCanvas());
    // Only the Canvas component is destroyed and no step follows: a canvas waiting for destruction
    // must already stop counting as the outer one.
    world.scene().Destroy(canvas);
    EXPECT_TRUE(inner->isRootCanvas());
    holder->transform().SetParent(nullptr);
    Canvas* outer = ui::CreateCanvas(world.scene(), "Outer", nullptr, {1080, 1920}, 0.5f);
    holder->transform().SetParent(&outer->transform());
    EXPECT_FALSE(inner->isRootCanvas());
}

TEST_F(RetainedFixture, AButtonSeesGroupsAddedAboveItAndItsNewParent)
{
    Button* button = ui::CreateButton(world.scene(), "Ok", canvas->gameObject(), "OK", 30, Color::White(), Color::Black());
    RectTransform* panel = Element("Panel");
    EXPECT_TRUE(button->IsInteractable());
    CanvasGroup* locked = panel->gameObject()->AddComponent<CanvasGroup>();
    locked->interactable = false;
    // The locked group sits on a sibling of the button, so it has no say yet.
    EXPECT_TRUE(button->IsInteractable());
    button->transform().SetParent(&panel->transform(), false);
    EXPECT_FALSE(button->IsInteractable());
    locked->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable());
    button->transform().SetParent(&canvas->transform(), false);
    // The group is enabled again, but the button has already moved out from under it.
    locked->SetEnabled(true);
    EXPECT_TRUE(button->IsInteractable());
    CanvasGroup* above = canvas->gameObject()->AddComponent<CanvasGroup>();
    above->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    // The group stops counting with the Destroy call, not with the end of the frame.
    world.scene().Destroy(above);
    EXPECT_TRUE(button->IsInteractable());
}

} // namespace
} // namespace vk
