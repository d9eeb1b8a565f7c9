#include "game/Input/GestureTestGun.h"

#include "engine/core/Scene.h"

namespace velkaro::test {
namespace {

// On a 1080 x 2400 screen the full pull is 129.6 pixels and a drag starts after 23.328.
constexpr float FullPull = 129.6f;
constexpr float DragStart = 30;

class RangeGestureInputTest : public GestureTestGun {
protected:
    vk::Vec2 SlidePoint() const { return Screen(slide, {0, 0.3f, 0}); } // above the slide release
    vk::Vec2 MagazinePoint() const { return Screen(magazine); }
    vk::Vec2 FramePoint() const { return Screen(gun, {0, -0.005f, 0.04f}); } // ahead of the hotspots

    // Starts a slide drag towards the gun's rear (screen right with the left side showing) and draws
    // it `pull` full pulls further without lifting.
    void DrawSlide(float pull, float direction = 1)
    {
        const vk::Vec2 start = SlidePoint();
        Begin(start);
        Move(start + vk::Vec2(direction * DragStart, 0));
        ASSERT_TRUE(gestures->SlideDragActive());
        Move(start + vk::Vec2(direction * (DragStart + pull * FullPull), 0));
        held = start + vk::Vec2(direction * (DragStart + pull * FullPull), 0);
    }
    vk::Vec2 held{0, 0};
};

TEST_F(RangeGestureInputTest, TestGunPartsAreFoundUnderTheFinger)
{
    EXPECT_TRUE(gestures->LeftSideVisible());
    EXPECT_TRUE(gestures->IsTouchOnGun(FramePoint()));
    EXPECT_TRUE(gestures->IsTouchOnSlide(SlidePoint()));
    EXPECT_FALSE(gestures->IsTouchOnSlide(FramePoint()));
    EXPECT_TRUE(gestures->IsTouchOnMagazine(MagazinePoint()));
    EXPECT_FALSE(gestures->IsTouchOnGun({60, 2300}));

    // The slide-release hotspot reaches 120 pixels left and 24 right of its anchor, 35 up and down;
    // the magazine release is an ellipse of 78 by 58.5.
    const vk::Vec2 sr = Screen(slideReleaseAnchor);
    struct Case {
        vk::Vec2 offset;
        bool on;
    };
    for (const Case& c : {Case{{-119, 0}, true}, Case{{23, 34}, true}, Case{{26, 0}, false}, Case{{-122, 0}, false},
                          Case{{0, 36}, false}})
        EXPECT_EQ(gestures->IsTouchOnSlideRelease(sr + c.offset), c.on) << c.offset.x << ", " << c.offset.y;
    const vk::Vec2 mr = Screen(magazineReleaseAnchor);
    for (const Case& c : {Case{{77, 0}, true}, Case{{0, -58}, true}, Case{{60, 45}, false}, Case{{-80, 0}, false}})
        EXPECT_EQ(gestures->IsTouchOnMagazineRelease(mr + c.offset), c.on) << c.offset.x << ", " << c.offset.y;

    ShowSide(RightSideYaw);
    EXPECT_FALSE(gestures->LeftSideVisible());
}

TEST_F(RangeGestureInputTest, SlidePullFollowsTheFingerUpToTheCap)
{
    struct Case {
        float pixels, pull;
    };
    for (const Case& c : {Case{FullPull / 2, 0.5f}, Case{FullPull, 1.0f}, Case{1.2f * FullPull, 1.2f}, Case{300, 1.2f}}) {
        const vk::Vec2 start = SlidePoint();
        Begin(start);
        Move(start + vk::Vec2(DragStart, 0));
        Move(start + vk::Vec2(DragStart + c.pixels, 0));
        EXPECT_NEAR(gestures->SlidePull(), c.pull, 1e-4f) << c.pixels;
        EXPECT_TRUE(gestures->SlideDragActive());
        End(start + vk::Vec2(DragStart + c.pixels, 0));
        EXPECT_EQ(gestures->SlidePull(), 0) << "letting go returns the pull";
    }
}

TEST_F(RangeGestureInputTest, RackNeedsTheSlideDrawnFarEnoughBack)
{
    DrawSlide(0.84f);
    End(held);
    EXPECT_EQ(seen.rack, 0);

    DrawSlide(0.85f + 1e-4f);
    End(held);
    EXPECT_EQ(seen.rack, 1);
    EXPECT_EQ(seen.slideRelease, 0);
}

TEST_F(RangeGestureInputTest, ASmallScreenShrinksTheFingerSizedFloorsAndHotspots)
{
    // 405 x 720 (a 1280 x 720 window's game, or a small phone): the floors and hotspots are 0.375 of a
    // 1080-pixel screen's, on a phone as on the desktop, so a release hotspot never covers the slide.
    world.input().SetScreen(405, 720);
    for (const bool desktop : {false, true}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        world.engine().platform().desktopControls = desktop;
        world.Step(1);
        EXPECT_EQ(gestures->SlideReleaseHotspotSize(), (vk::Vec2{90, 26.25f}));
        EXPECT_EQ(gestures->MagazineReleaseHotspotSize(), (vk::Vec2{58.5f, 43.875f}));
        EXPECT_FALSE(gestures->IsTouchOnSlideRelease(SlidePoint()));
    }
    // The full pull is the screen's own 0.12 x 405 = 48.6 pixels instead of the 90-pixel floor, so a
    // slide this short on screen can be drawn back and racked.
    const vk::Vec2 start = SlidePoint();
    Begin(start);
    Move(start + vk::Vec2(12, 0));
    ASSERT_TRUE(gestures->SlideDragActive());
    Move(start + vk::Vec2(12 + 48.6f / 2, 0));
    EXPECT_NEAR(gestures->SlidePull(), 0.5f, 1e-3f);
    Move(start + vk::Vec2(12 + 48.6f, 0));
    End(start + vk::Vec2(12 + 48.6f, 0));
    EXPECT_EQ(seen.rack, 1);

    // The mouse keeps hold of the slide past its rear end, where a finger would have let go.
    Begin(start);
    Move(start + vk::Vec2(12, 0));
    Move(start + vk::Vec2(12, 300));
    EXPECT_FALSE(gestures->IsTouchOnSlide(start + vk::Vec2(12, 300)));
    Move(start + vk::Vec2(12 + 48.6f, 300));
    EXPECT_NEAR(gestures->SlidePull(), 1.0f, 1e-3f);
    End(start + vk::Vec2(12 + 48.6f, 300));
    EXPECT_EQ(seen.rack, 2);
}

TEST_F(RangeGestureInputTest, ControllerButtonsTurnTheGunWorkItSideOnAndRecenter)
{
    auto press = [&](vk::PadButton b) {
        world.input().QueuePadButton(b, true);
        world.Step(1);
        Capture();
        world.input().QueuePadButton(b, false);
        world.Step(1);
        Capture();
    };
    press(vk::PadButton::X);
    EXPECT_EQ(seen.rack, 0) << "no controller connected, no buttons";

    world.input().SetGamepadConnected(true);
    struct Case {
        vk::PadButton button;
        int Seen::*trigger;
    };
    // Side-on, as a round starts.
    for (const Case& c : {Case{vk::PadButton::X, &Seen::rack}, Case{vk::PadButton::B, &Seen::slideRelease},
                          Case{vk::PadButton::LeftShoulder, &Seen::eject}, Case{vk::PadButton::RightShoulder, &Seen::insert}}) {
        ClearSeen();
        press(c.button);
        EXPECT_EQ(seen.*c.trigger, 1) << static_cast<int>(c.button);
        EXPECT_EQ(seen.rack + seen.slideRelease + seen.eject + seen.insert, 1) << "only its own";
    }
    // Y turns to aim, where the gun's buttons do nothing, and back.
    ClearSeen();
    press(vk::PadButton::Y);
    EXPECT_FALSE(gestures->IsGunRotated());
    EXPECT_EQ(seen.rotate, 1);
    press(vk::PadButton::X);
    press(vk::PadButton::RightShoulder);
    EXPECT_EQ(seen.rack + seen.insert, 0);
    press(vk::PadButton::Y);
    EXPECT_TRUE(gestures->IsGunRotated());
    EXPECT_EQ(seen.rotate, 2);
    // The view button and a click of the right stick recenter, as R does.
    press(vk::PadButton::Back);
    press(vk::PadButton::RightStick);
    EXPECT_EQ(seen.recenter, 2);
}

TEST_F(RangeGestureInputTest, LockedSlideStaysBackAndSlingshotsPastTheUnlock)
{
    gestures->SetSlideLocked(true);
    gestures->ForceSlidePull(1);
    // Pushing the locked slide forward cannot bring it below the lock.
    const vk::Vec2 start = SlidePoint();
    Begin(start);
    Move(start + vk::Vec2(DragStart, 0));
    Move(start + vk::Vec2(-100, 0));
    EXPECT_FLOAT_EQ(gestures->SlidePull(), 1);
    End(start + vk::Vec2(-100, 0));
    EXPECT_EQ(seen.rack, 1) << "a locked slide let go at 1 cycles as a rack";
    EXPECT_EQ(seen.slideRelease, 0);

    struct Case {
        float extra;
        int rack, release;
    };
    for (const Case& c : {Case{0.01f, 1, 0}, Case{0.021f, 0, 1}, Case{0.15f, 0, 1}}) {
        ClearSeen();
        gestures->ForceSlidePull(1);
        DrawSlide(c.extra);
        EXPECT_NEAR(gestures->SlidePull(), 1 + c.extra, 1e-4f);
        End(held);
        EXPECT_EQ(seen.rack, c.rack) << c.extra;
        EXPECT_EQ(seen.slideRelease, c.release) << c.extra;
    }
}

TEST_F(RangeGestureInputTest, SlideDragKeepsItsPullWhileTheFingerIsOffTheSlide)
{
    DrawSlide(0.5f);
    Move(held + vk::Vec2(0, -400)); // below the gun
    EXPECT_NEAR(gestures->SlidePull(), 0.5f, 1e-4f);
    Move(held + vk::Vec2(FullPull / 2, 0));
    EXPECT_NEAR(gestures->SlidePull(), 1.0f, 1e-4f);
}

TEST_F(RangeGestureInputTest, RightSideShowingOnlyTheSlideWorksAndItMovesLeft)
{
    ShowSide(RightSideYaw);
    gestures->ForceMagazinePull(1);
    // Towards screen right is towards the muzzle now: nothing starts.
    const vk::Vec2 start = SlidePoint();
    Begin(start);
    Move(start + vk::Vec2(DragStart, 0));
    Move(start + vk::Vec2(DragStart + FullPull, 0));
    EXPECT_FALSE(gestures->SlideDragActive());
    End(start + vk::Vec2(DragStart + FullPull, 0));
    EXPECT_EQ(seen.rack, 0);

    DrawSlide(1, -1);
    End(held);
    EXPECT_EQ(seen.rack, 1);

    // Magazine drag, magazine tap and both release hotspots do nothing from this side.
    gestures->allowMagazineTapEject = true;
    Stroke(MagazinePoint(), {{0, DragStart}, {0, DragStart + FullPull}});
    Stroke(MagazinePoint(), {});
    Stroke(Screen(slideReleaseAnchor), {});
    Stroke(Screen(magazineReleaseAnchor), {});
    EXPECT_EQ(seen.insert, 0);
    EXPECT_EQ(seen.eject, 0);
    EXPECT_EQ(seen.slideRelease, 0);
    EXPECT_FLOAT_EQ(gestures->MagazinePull(), 1);
}

TEST_F(RangeGestureInputTest, MagazineDraggedUpSeatsAndDraggedDownDrops)
{
    gestures->ForceMagazinePull(1);
    const vk::Vec2 start = MagazinePoint();
    Begin(start);
    Move(start + vk::Vec2(0, DragStart));
    EXPECT_TRUE(gestures->MagazineDragActive());
    Move(start + vk::Vec2(0, DragStart + FullPull / 2));
    EXPECT_NEAR(gestures->MagazinePull(), 0.5f, 1e-4f);
    End(start + vk::Vec2(0, DragStart + FullPull / 2));
    EXPECT_EQ(seen.insert, 1);
    EXPECT_EQ(seen.eject, 0);
    EXPECT_EQ(gestures->MagazinePull(), 0);

    ClearSeen();
    gestures->ForceMagazinePull(0.6f);
    Stroke(start, {{0, -DragStart}, {0, -DragStart - 40}});
    EXPECT_EQ(seen.eject, 1);
    EXPECT_EQ(seen.insert, 0);

    // A seated magazine cannot be dragged.
    ClearSeen();
    gestures->ForceMagazinePull(0.1f);
    Stroke(start, {{0, DragStart}, {0, DragStart + FullPull}});
    EXPECT_EQ(seen.insert + seen.eject, 0);
}

TEST_F(RangeGestureInputTest, TapOnTheMagazineDropsItOnlyWhenAllowed)
{
    Stroke(MagazinePoint(), {});
    EXPECT_EQ(seen.eject, 0);
    gestures->allowMagazineTapEject = true;
    Stroke(FramePoint(), {});
    EXPECT_EQ(seen.eject, 0) << "a tap on the frame is not a tap on the magazine";
    Stroke(MagazinePoint(), {{10, 5}});
    EXPECT_EQ(seen.eject, 1);
}

TEST_F(RangeGestureInputTest, UpwardJoltSeatsAHalfOutMagazine)
{
    // A bump of g for one frame, then back to rest (a downward change, which seats nothing).
    auto jolt = [&](float g) {
        world.input().SetUserAcceleration({0, g, 0});
        world.Step(1);
        Capture();
        world.input().SetUserAcceleration({0, 0, 0});
        world.Step(1);
        Capture();
    };
    struct Case {
        float pull;
        int inserts;
    };
    for (const Case& c : {Case{0.5f, 1}, Case{0.8f, 0}, Case{0.1f, 0}}) {
        ClearSeen();
        world.StepSeconds(0.5);
        gestures->ForceMagazinePull(c.pull);
        jolt(0.6f);
        EXPECT_EQ(seen.insert, c.inserts) << c.pull;
    }

    // One insert per cooldown; a smaller jolt does nothing.
    world.StepSeconds(0.5);
    ClearSeen();
    gestures->ForceMagazinePull(0.5f);
    jolt(0.6f);
    world.StepSeconds(0.2);
    jolt(0.6f);
    EXPECT_EQ(seen.insert, 1);
    world.StepSeconds(0.5);
    jolt(0.5f);
    EXPECT_EQ(seen.insert, 1);
    jolt(0.6f);
    EXPECT_EQ(seen.insert, 2);

    // The aiming pose has no magazine to bump.
    world.StepSeconds(0.5);
    gestures->SetGunRotated(false, false);
    jolt(1.0f);
    EXPECT_EQ(seen.insert, 2);
}

TEST_F(RangeGestureInputTest, JoltIsUpForTheInvertedHold)
{
    SensorInputService* sensor = world.scene().CreateObject("Sensor")->AddComponent<SensorInputService>();
    sensor->upsideDownMode = true;
    gestures->Configure(sensor, nullptr, nullptr, nullptr);
    gestures->ForceMagazinePull(0.5f);
    world.input().SetUserAcceleration({0, 0.6f, 0});
    world.Step(1);
    Capture();
    world.input().SetUserAcceleration({0, 0, 0});
    world.Step(1);
    Capture();
    EXPECT_EQ(seen.insert, 1) << "falling back from +0.6 g is an upward jolt of the inverted phone";
}

TEST_F(RangeGestureInputTest, SlideReleaseHotspotFiresOnLiftHoweverFarTheFingerWent)
{
    // Where the hotspot overlaps the slide: the touch still draws no slide.
    const vk::Vec2 sr = Screen(slideReleaseAnchor) + vk::Vec2(-40, 30);
    ASSERT_TRUE(gestures->IsTouchOnSlide(sr));
    Stroke(sr, {{DragStart, 0}, {DragStart + FullPull, 0}, {300, -200}});
    EXPECT_EQ(seen.slideRelease, 1);
    EXPECT_EQ(seen.rack, 0) << "a touch on the hotspot draws no slide";
    EXPECT_TRUE(gestures->IsGunRotated());
}

TEST_F(RangeGestureInputTest, MagazineReleaseHotspotFiresOnlyAsATap)
{
    const vk::Vec2 mr = Screen(magazineReleaseAnchor);
    Stroke(mr, {{10, 10}});
    EXPECT_EQ(seen.eject, 1);
    Stroke(mr, {{30, 0}});
    EXPECT_EQ(seen.eject, 1);
}

TEST_F(RangeGestureInputTest, APressWhereTheReleaseHotspotsOverlapWorksOnlyTheNearerControl)
{
    // As on an M1911: the slide stop's thumb piece just ahead of and above the magazine catch, so
    // close that the catch's ellipse covers the thumb piece and the slide stop's box reaches the catch.
    magazineReleaseAnchor->SetLocalPosition(slideReleaseAnchor->localPosition() + vk::Vec3(0, -0.012f, -0.008f));
    world.Step(1);
    const vk::Vec2 sr = Screen(slideReleaseAnchor), mr = Screen(magazineReleaseAnchor);
    struct Case {
        float along; // from the slide stop (0) to the magazine catch (1)
        bool slideRelease;
    };
    for (const Case& c : {Case{0, true}, Case{0.3f, true}, Case{0.7f, false}, Case{1, false}}) {
        SCOPED_TRACE(c.along);
        const vk::Vec2 p = glm::mix(sr, mr, c.along);
        EXPECT_EQ(gestures->IsTouchOnSlideRelease(p), c.slideRelease);
        EXPECT_EQ(gestures->IsTouchOnMagazineRelease(p), !c.slideRelease);
        // A tap, then a second finger's tap while the first holds the gun.
        for (const int finger : {0, 1}) {
            ClearSeen();
            if (finger == 1)
                Begin(FramePoint());
            Begin(p, finger);
            End(p, finger);
            if (finger == 1)
                End(FramePoint());
            EXPECT_EQ(seen.slideRelease, c.slideRelease ? 1 : 0) << "finger " << finger;
            EXPECT_EQ(seen.eject, finger == 0 && !c.slideRelease ? 1 : 0) << "finger " << finger;
        }
    }
}

TEST_F(RangeGestureInputTest, SecondFingerPressesTheSlideReleaseWhileTheFirstHoldsTheGun)
{
    Begin(FramePoint());
    const vk::Vec2 sr = Screen(slideReleaseAnchor) + vk::Vec2(-60, 0);
    Begin(sr, 1);
    End(sr + vk::Vec2(5, 0), 1);
    EXPECT_EQ(seen.slideRelease, 1);
    Begin(sr, 1);
    Move(sr + vk::Vec2(40, 0), 1);
    End(sr + vk::Vec2(40, 0), 1);
    EXPECT_EQ(seen.slideRelease, 1) << "a second finger must tap";
    End(FramePoint());
    EXPECT_EQ(seen.rotate, 0);
}

TEST_F(RangeGestureInputTest, RotateSwipeTurnsTheGunToEitherSideAndBack)
{
    gestures->SetGunRotated(false, false);
    const vk::Vec2 zone{540, 400}; // below the gun, in the bottom half
    struct Case {
        float dx;
        GunSide side;
    };
    for (const Case& c : {Case{-200, GunSide::Left}, Case{200, GunSide::Right}}) {
        ClearSeen();
        Stroke(zone, {{c.dx, 20}});
        EXPECT_TRUE(gestures->IsGunRotated());
        EXPECT_EQ(gestures->RotationSide(), c.side);
        EXPECT_EQ(seen.rotate, 1);

        // Swiping on in the same direction keeps the operation pose; the other way turns it back.
        Stroke(zone, {{c.dx, 0}});
        EXPECT_TRUE(gestures->IsGunRotated());
        Stroke(zone, {{-c.dx, 0}});
        EXPECT_FALSE(gestures->IsGunRotated());
        EXPECT_EQ(seen.rotate, 2);
    }
}

TEST_F(RangeGestureInputTest, RotateSwipeNeedsTravelLittleDriftAndTheZone)
{
    gestures->SetGunRotated(false, false);
    struct Case {
        vk::Vec2 from, move;
        bool rotates;
    };
    for (const Case& c : {Case{{540, 400}, {200, 150}, false},  // drift above 129.6
                          Case{{540, 400}, {170, 0}, false},    // travel below 172.8
                          Case{{540, 2000}, {200, 0}, false},   // top half of the screen
                          Case{{540, 400}, {173, 129}, true}}) {
        Stroke(c.from, {c.move});
        EXPECT_EQ(gestures->IsGunRotated(), c.rotates) << c.from.y << " " << c.move.x << ", " << c.move.y;
        gestures->SetGunRotated(false, false);
    }

    gestures->SetAllowRotateAnywhere(true);
    Stroke({540, 2000}, {{200, 0}});
    EXPECT_TRUE(gestures->IsGunRotated()) << "anywhere";

    gestures->SetGunRotated(true, true); // shown side-on by the presentation: locked
    EXPECT_TRUE(gestures->IsAutoRotated());
    gestures->SetAllowOperationSwipe(false);
    EXPECT_FALSE(gestures->IsGunRotated());
    Stroke({540, 400}, {{-200, 0}});
    EXPECT_FALSE(gestures->IsGunRotated());
}

TEST_F(RangeGestureInputTest, ExitSwipeAcrossTheFrameLeavesTheOperationPose)
{
    Stroke(FramePoint(), {{-90, 10}});
    EXPECT_FALSE(gestures->IsGunRotated());
    EXPECT_EQ(seen.rotate, 1);

    gestures->SetGunRotated(true, false);
    Stroke(FramePoint(), {{-80, 0}});
    EXPECT_TRUE(gestures->IsGunRotated()) << "below the exit travel of 86.4";
    Stroke(SlidePoint(), {{-120, 0}});
    EXPECT_TRUE(gestures->IsGunRotated()) << "a stroke on the slide is not an exit swipe";
}

TEST_F(RangeGestureInputTest, TouchThatStartsOverTheUiIsIgnoredForItsWholeLife)
{
    const vk::Vec2 start = SlidePoint();
    gestures->pointerOverUi = [&](const vk::Touch& touch) { return glm::distance(touch.position, start) < 10; };
    Begin(start);
    Move(start + vk::Vec2(DragStart, 0));
    Move(start + vk::Vec2(DragStart + FullPull, 0));
    EXPECT_FALSE(gestures->SlideDragActive());
    EXPECT_EQ(gestures->SlidePull(), 0);
    End(start + vk::Vec2(DragStart + FullPull, 0));
    EXPECT_EQ(seen.rack, 0);
    EXPECT_TRUE(gestures->IsGunRotated());

    // The same stroke starting beside the UI element racks.
    const vk::Vec2 beside = start + vk::Vec2(-20, 0);
    Stroke(beside, {{DragStart, 0}, {DragStart + FullPull, 0}});
    EXPECT_EQ(seen.rack, 1);
}

TEST_F(RangeGestureInputTest, InvertedPresentationMirrorsTouches)
{
    gestures->SetPresentationInverted(true);
    EXPECT_EQ(gestures->GetPresentationScreenPosition({100, 50}), vk::Vec2(980, 2350));

    // A physical slide drag to the left near the top is a drag to the right on the slide.
    const vk::Vec2 raw = vk::Vec2(1080, 2400) - SlidePoint();
    Stroke(raw, {{-DragStart, 0}, {-DragStart - FullPull, 0}});
    EXPECT_EQ(seen.rack, 1);
}

TEST_F(RangeGestureInputTest, RecenterByKeyInEveryPoseAndByTwoFingersOnlyInTheAimingPose)
{
    gestures->allowTwoFingerRecenter = true;
    auto pressR = [&] {
        world.input().QueueKey(vk::Key::R, true);
        world.Step(1);
        Capture();
        world.input().QueueKey(vk::Key::R, false);
    };
    auto tapTwoFingers = [&] {
        Begin({300, 1800});
        Begin({700, 1800}, 1);
        End({300, 1800});
        End({700, 1800}, 1);
    };
    // Side-on (the round's first pose).
    pressR();
    EXPECT_EQ(seen.recenter, 1);
    tapTwoFingers();
    EXPECT_EQ(seen.recenter, 1);

    gestures->SetGunRotated(false, false);
    pressR();
    EXPECT_EQ(seen.recenter, 2);
    tapTwoFingers();
    EXPECT_EQ(seen.recenter, 3);
}

TEST_F(RangeGestureInputTest, RecenterResetsTheSwipeAim)
{
    vk::SceneObject* aimObject = world.scene().CreateObject("Aim");
    SensorInputService* sensor = aimObject->AddComponent<SensorInputService>();
    sensor->upsideDownMode = false;
    AimSolver* aim = aimObject->AddComponent<AimSolver>();
    aim->Configure(sensor, 6);
    gestures->Configure(sensor, aim, nullptr, nullptr);
    gestures->SetGunRotated(false, false);
    gestures->SetAllowSwipeAim(true);

    // Off the gun the finger steers the aim, 0.08 degrees per pixel.
    Stroke({540, 2000}, {{50, 0}, {100, -25}});
    EXPECT_NEAR(aim->swipeAngles.y, 8, 1e-4f);
    EXPECT_NEAR(aim->swipeAngles.x, 2, 1e-4f);
    Stroke(FramePoint(), {{50, 0}});
    EXPECT_NEAR(aim->swipeAngles.y, 8, 1e-4f) << "not on the gun";

    gestures->TriggerRecenter();
    EXPECT_TRUE(gestures->RecenterTriggered());
    EXPECT_EQ(aim->swipeAngles, vk::Vec2(0, 0));
}

TEST_F(RangeGestureInputTest, HotspotProfileSizesAreAtLeastOnePixel)
{
    WeaponHotspotProfile profile;
    profile.slideReleaseHotspotSize = {0, 80};
    profile.magazineReleaseHotspotSize = {-5, 60};
    profile.slideReleaseRightTrimFraction = 1.5f;
    gestures->ApplyWeaponHotspotProfile(&profile);
    EXPECT_EQ(gestures->SlideReleaseHotspotSize(), vk::Vec2(1, 80));
    EXPECT_EQ(gestures->MagazineReleaseHotspotSize(), vk::Vec2(1, 60));
    EXPECT_EQ(gestures->SlideReleaseRightTrimFraction(), 1);
    gestures->ApplyWeaponHotspotProfile(nullptr);
    EXPECT_EQ(gestures->SlideReleaseHotspotSize(), vk::Vec2(1, 80));
}

TEST_F(RangeGestureInputTest, MissingGunPartsMakeTheirGesturesImpossible)
{
    vk::Scene& scene = world.scene();
    scene.Destroy(&slide->gameObject());
    scene.Destroy(&slideReleaseAnchor->gameObject());
    world.Step(1);
    EXPECT_FALSE(gestures->IsTouchOnSlideRelease(Screen(magazineReleaseAnchor)));
    // Without a slide node the whole gun acts as the slide.
    Stroke(FramePoint(), {{DragStart, 0}, {DragStart + FullPull, 0}});
    EXPECT_EQ(seen.rack, 1);
}

TEST_F(RangeGestureInputTest, OverlayZonesOutlineTheParts)
{
    EXPECT_TRUE(gestures->CollectOverlayZones().empty());
    gestures->showGestureOverlays = true;
    const std::vector<GestureOverlayZone> zones = gestures->CollectOverlayZones();
    ASSERT_EQ(zones.size(), 5u);
    EXPECT_EQ(zones[0].rect, (vk::Rect{0, 0, 1080, 1200}));
    EXPECT_TRUE(zones[1].rect.Contains(SlidePoint()));
    EXPECT_TRUE(zones[2].rect.Contains(MagazinePoint()));
    const vk::Vec2 sr = Screen(slideReleaseAnchor);
    EXPECT_NEAR(zones[3].rect.x, sr.x - 120, 1e-3f);
    EXPECT_NEAR(zones[3].rect.width, 144, 1e-3f);
    EXPECT_TRUE(zones[4].rect.Contains(Screen(magazineReleaseAnchor)));

    ShowSide(RightSideYaw);
    EXPECT_EQ(gestures->CollectOverlayZones().size(), 2u);
}

} // namespace
} // namespace velkaro::test
