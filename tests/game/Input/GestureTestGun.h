#pragma once
// A pistol built from boxes on the gun layer, seen side-on by a main camera on a 1080 x 2400 screen,
// with a gesture recogniser wired to it as a round start and the gun view would wire it: gun root,
// slide, magazine and the two hotspot anchors. Touches are scripted in pixels (origin bottom left);
// each Begin/Move/End is one frame.
#include "support/TestWorld.h"

#include "Input/RangeGestureInput.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

namespace velkaro::test {

class GestureTestGun : public ::testing::Test {
protected:
    static constexpr int GunLayer = 8;
    // Gun yaw that shows its left side (muzzle to the screen's left) or its right side.
    static constexpr float LeftSideYaw = -90;
    static constexpr float RightSideYaw = 90;

    GestureTestGun()
    {
        world.input().SetScreen(1080, 2400);
        vk::SceneObject* root = world.scene().CreateObject("Root");
        gestures = root->AddComponent<RangeGestureInput>();

        vk::SceneObject* cameraObject = world.scene().CreateObject("MainCamera");
        camera = cameraObject->AddComponent<vk::Camera>();
        camera->taggedMain = true;
        camera->nearClipPlane = 0.05f;

        // Gun space: x the gun's right, y up, z towards the muzzle.
        gun = &world.scene().CreateObject("Gun")->transform();
        gun->SetLocalPosition({0, -0.05f, 0.6f});
        Part("Frame", {0, -0.005f, 0}, {0.028f, 0.03f, 0.16f});
        Part("Grip", {0, -0.06f, -0.06f}, {0.03f, 0.09f, 0.04f});
        slide = Part("Slide", {0, 0.025f, 0.01f}, {0.025f, 0.03f, 0.2f});
        magazine = Part("Magazine", {0, -0.12f, -0.06f}, {0.025f, 0.08f, 0.03f});
        slideReleaseAnchor = Anchor("SlideReleaseAnchor", {0.016f, 0.012f, -0.01f});
        magazineReleaseAnchor = Anchor("MagazineReleaseAnchor", {0.016f, -0.02f, -0.035f});
        gun->gameObject().SetLayerRecursively(GunLayer);
        ShowSide(LeftSideYaw);

        gestures->Configure(nullptr, nullptr, gun, camera);
        gestures->SetSlideRoot(slide);
        gestures->SetMagazineRoot(magazine);
        gestures->SetSlideReleaseAnchor(slideReleaseAnchor);
        gestures->SetMagazineReleaseAnchor(magazineReleaseAnchor);
        // As a round starts: operation pose, swung to the right.
        gestures->SetRotationSide(GunSide::Right);
        gestures->SetGunRotated(true, false);
        world.Step(1);
    }

    void ShowSide(float yaw) { gun->SetLocalEulerAngles({0, yaw, 0}); }

    // Screen position of a point given in a node's local space (its origin by default).
    vk::Vec2 Screen(const vk::Transform* node, vk::Vec3 local = {0, 0, 0}) const
    {
        const vk::Vec3 s = camera->WorldToScreenPoint(node->TransformPoint(local));
        return {s.x, s.y};
    }

    void Begin(vk::Vec2 p, int finger = 0) { Touch(finger, vk::TouchPhase::Began, p); }
    void Move(vk::Vec2 p, int finger = 0) { Touch(finger, vk::TouchPhase::Moved, p); }
    void End(vk::Vec2 p, int finger = 0) { Touch(finger, vk::TouchPhase::Ended, p); }
    void Touch(int finger, vk::TouchPhase phase, vk::Vec2 p)
    {
        world.input().QueueTouch(finger, phase, p);
        world.Step(1);
        Capture();
    }
    // Begins at `from`, moves through each offset in turn (relative to `from`) and lifts at the last.
    void Stroke(vk::Vec2 from, std::initializer_list<vk::Vec2> offsets)
    {
        Begin(from);
        vk::Vec2 p = from;
        for (vk::Vec2 offset : offsets) {
            p = from + offset;
            Move(p);
        }
        End(p);
    }

    // The one-frame triggers seen since the last ClearSeen (so that a test can look after a stroke).
    struct Seen {
        int rack = 0, eject = 0, insert = 0, slideRelease = 0, rotate = 0, recenter = 0;
    };
    void Capture()
    {
        seen.rack += gestures->RackTriggered();
        seen.eject += gestures->EjectTriggered();
        seen.insert += gestures->InsertTriggered();
        seen.slideRelease += gestures->SlideReleaseTriggered();
        seen.rotate += gestures->RotateTriggered();
        seen.recenter += gestures->RecenterTriggered();
    }
    void ClearSeen() { seen = {}; }

    vk::test::TestWorld world;
    RangeGestureInput* gestures = nullptr;
    vk::Camera* camera = nullptr;
    vk::Transform* gun = nullptr;
    vk::Transform* slide = nullptr;
    vk::Transform* magazine = nullptr;
    vk::Transform* slideReleaseAnchor = nullptr;
    vk::Transform* magazineReleaseAnchor = nullptr;
    Seen seen;

private:
    vk::Transform* Part(const char* name, vk::Vec3 position, vk::Vec3 size)
    {
        vk::Transform* part = &vk::Primitives::Create(world.scene(), vk::PrimitiveType::Box, name, gun)->transform();
        part->SetLocalPosition(position);
        part->SetLocalScale(size);
        return part;
    }
    vk::Transform* Anchor(const char* name, vk::Vec3 position)
    {
        vk::Transform* anchor = &world.scene().CreateObject(name, gun)->transform();
        anchor->SetLocalPosition(position);
        return anchor;
    }
};

} // namespace velkaro::test
