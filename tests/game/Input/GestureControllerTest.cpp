// Scripted touches on the test gun drive the weapon through the controller, as in a round.
#include "game/Input/GestureTestGun.h"

#include "Input/VolumeButtonInput.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponState.h"

#include "engine/core/Scene.h"

#include <string>
#include <vector>

namespace velkaro::test {
namespace {

constexpr float FullPull = 129.6f;
constexpr float DragStart = 30;
using Events = std::vector<std::string>;

class GestureControllerTest : public GestureTestGun {
protected:
    GestureControllerTest()
    {
        // Created after the recogniser, so the controller reads this frame's triggers.
        vk::SceneObject* weapon = world.scene().CreateObject("Weapon");
        state = weapon->AddComponent<WeaponState>();
        controller = weapon->AddComponent<WeaponController>();
        volume = world.scene().CreateObject("VolumeInputBridge")->AddComponent<VolumeButtonInput>();
        definition.magazineSize = 1;
        // As a round starts: no magazine seated, slide forward on an empty chamber.
        state->ConfigureWeapon(&definition);
        state->ResetWeapon();
        state->TryEjectMagazine();
        bool ejected = false;
        state->RackSlide(ejected);
        controller->Configure(volume, gestures, state, nullptr, 0.2f);
        controller->SetShotDispersionEnabled(false);
        volume->SetVolumeCaptureEnabled(true);
        for (auto [name, event] : {std::pair{"SlideRacked", &controller->SlideRacked}, {"Reloaded", &controller->Reloaded},
                                   {"MagazineEjected", &controller->MagazineEjected}, {"ChamberRoundEjected", &controller->ChamberRoundEjected}})
            event->Add([this, n = std::string(name)] { events.push_back(n); });
        controller->ShotFired.Add([this](vk::Vec3, vk::Vec3) { events.push_back("ShotFired"); });
    }

    // What the gun view does every frame: the slide lock mirrored, a staged magazine shown half out.
    void Present(float magazinePull)
    {
        gestures->SetSlideLocked(state->IsSlideLocked());
        gestures->ForceSlidePull(state->IsSlideLocked() ? 1.0f : 0.0f);
        gestures->ForceMagazinePull(magazinePull);
    }
    void RackBySlide(float pull = 1)
    {
        const vk::Vec2 start = Screen(slide, {0, 0.3f, 0});
        Stroke(start, {{DragStart, 0}, {DragStart + pull * FullPull, 0}});
    }
    void Fire()
    {
        world.StepSeconds(0.3);
        world.scene().PostMessage("VolumeInputBridge", "OnVolumeKey", "VolumeUp");
        world.Step(2);
    }

    WeaponDefinition definition;
    WeaponState* state = nullptr;
    WeaponController* controller = nullptr;
    VolumeButtonInput* volume = nullptr;
    Events events;
};

TEST_F(GestureControllerTest, LoadRackFireAndReleaseTheLockedSlideByTouch)
{
    // Drag the staged magazine up into the grip.
    Present(1);
    const vk::Vec2 magazinePoint = Screen(magazine);
    Stroke(magazinePoint, {{0, DragStart}, {0, DragStart + FullPull}});
    EXPECT_TRUE(state->HasMagazine());
    EXPECT_EQ(events, (Events{"Reloaded"}));

    // Draw the slide fully back and let go: a round goes into the chamber.
    RackBySlide();
    EXPECT_EQ(state->ChamberRounds(), 1);
    EXPECT_FALSE(controller->LastSlideActionWasRelease());

    // The last round fired locks the slide back on the empty magazine.
    Fire();
    EXPECT_TRUE(state->IsSlideLocked());

    // Drop the empty magazine on its release, jolt a fresh one in, press the slide release.
    Stroke(Screen(magazineReleaseAnchor), {});
    EXPECT_FALSE(state->HasMagazine());
    Present(0.5f);
    world.input().SetUserAcceleration({0, 0.7f, 0});
    world.Step(1);
    world.input().SetUserAcceleration({0, 0, 0});
    EXPECT_TRUE(state->HasMagazine());
    Present(0);
    Stroke(Screen(slideReleaseAnchor) + vk::Vec2(-50, 0), {});
    EXPECT_FALSE(state->IsSlideLocked());
    EXPECT_EQ(state->ChamberRounds(), 1);
    EXPECT_TRUE(controller->LastSlideActionWasRelease());
    EXPECT_EQ(events, (Events{"Reloaded", "SlideRacked", "ShotFired", "MagazineEjected", "Reloaded", "SlideRacked"}));
}

TEST_F(GestureControllerTest, LockedSlideSlingshotsAndTurningAwayDisablesTheGun)
{
    Present(1);
    Stroke(Screen(magazine), {{0, DragStart}, {0, DragStart + FullPull}});
    RackBySlide();
    Fire();
    ASSERT_TRUE(state->IsSlideLocked());
    Stroke(Screen(magazineReleaseAnchor), {});
    Present(1);
    Stroke(Screen(magazine), {{0, DragStart}, {0, DragStart + FullPull}});
    ASSERT_TRUE(state->HasMagazine());

    // Drawn just past the lock and let go, the slide runs forward as from the release.
    Present(0);
    RackBySlide(0.05f);
    EXPECT_FALSE(state->IsSlideLocked());
    EXPECT_TRUE(controller->LastSlideActionWasRelease());
    EXPECT_EQ(state->ChamberRounds(), 1);

    // Back in the aiming pose the same strokes do nothing to the weapon.
    Stroke({540, 400}, {{-200, 0}});
    ASSERT_FALSE(gestures->IsGunRotated());
    events.clear();
    Present(0);
    RackBySlide();
    Stroke(Screen(magazineReleaseAnchor), {});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(state->ChamberRounds(), 1);
    EXPECT_TRUE(state->HasMagazine());
}

} // namespace
} // namespace velkaro::test
