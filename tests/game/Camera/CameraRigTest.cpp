/*
 * Builds the camera rig through the runtime's own entry point and checks the resulting scene
 * objects, then drives the rig with shot events and fixed time steps. A build takes the aim
 * solver, weapon controller, definition and settings, and returns the pivot, mount, gun and muzzle
 * that the first tests inspect. Later tests raise the controller's event and watch the kick grow,
 * stop at its limit and fade as the world steps. The presentation flip and the softening of gun
 * materials are also called directly. Bootstrap state and the model loader are shared between
 * tests, so the fixture resets them.
 */
#include "support/TestWorld.h"

#include "Camera/CameraRig.h"
#include "Camera/CameraRigBuilder.h"
#include "Camera/GameplayPresentationFlip.h"
#include "Content/WeaponDefinition.h"
#include "Input/AimSolver.h"
#include "Input/SensorInputService.h"
#include "Session/RuntimeBootstrap.h"
#include "Weapons/WeaponController.h"
#include "Weapons/WeaponModelSource.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

namespace velkaro {
namespace {

// At the view's return speed of 10 degrees per second, one step takes back 0.1 degrees.
constexpr float Dt = 0.01f;

// The angle is normalised so that it can be compared as a signed value. A view kicked upwards has
// a negative pitch.
float Pitch(const vk::Quat& q) { return SensorInputService::NormalizeAngle(vk::math::EulerAngles(q).x); }
float Yaw(const vk::Quat& q) { return SensorInputService::NormalizeAngle(vk::math::EulerAngles(q).y); }

class CameraRigTest : public ::testing::Test {
protected:
    CameraRigTest()
    {
        // The bootstrap keeps state outside the fixture. It is cleared here as well as in the
        // destructor, so a test does not depend on what ran before it.
        RuntimeBootstrap::ResetState();
        vk::SceneObject* root = world.scene().CreateObject("Root");
        sensor = root->AddComponent<SensorInputService>();
        aim = root->AddComponent<AimSolver>();
        aim->Configure(sensor, 6);
        controller = root->AddComponent<WeaponController>();
    }
    ~CameraRigTest() override
    {
        RuntimeBootstrap::ResetState();
        // An empty function takes out any loader a test installed, which would otherwise go on
        // supplying its model to later tests.
        WeaponModelSource::SetLoader({});
    }

    // Reads the settings as they are at the time of the call, so a test must change them first. It
    // also points rig at the new root's component and gives it the seeded generator. A null
    // definition is accepted, and an earlier rig is not removed.
    CameraRigBuildResult Build(const WeaponDefinition* def)
    {
        CameraRigBuildResult r = RuntimeBootstrap::BuildCameraRig(aim, controller, def, nullptr, settings);
        rig = r.root->GetComponent<CameraRig>();
        rig->SetRandomSource(&random);
        return r;
    }
    // Raises the event directly, so the kick is tested without trigger or ammunition rules.
    void Shot() { controller->ShotFired.Invoke(vk::Vec3(0), vk::Vec3(0, 0, 1)); }

    RuntimeBootstrap::CameraRigSettings settings;
    vk::test::TestWorld world;
    vk::Random random{3};
    SensorInputService* sensor = nullptr;
    AimSolver* aim = nullptr;
    WeaponController* controller = nullptr;
    CameraRig* rig = nullptr;
};

TEST_F(CameraRigTest, BuildsThePivotAtEyeHeightWithTheCameraMountGunAndLights)
{
    // The eye level reappears below as the height of the pivot, 1.52 m.
    settings.eyeLevelMeters = 1.52f;
    settings.quality = GraphicsQualityMode::Low;
    WeaponDefinition def;
    const CameraRigBuildResult r = Build(&def);
    // Fatal, because the checks below follow the pointers in the result.
    ASSERT_NE(r.root, nullptr);
    EXPECT_EQ(r.root->name(), "CameraRig");
    EXPECT_EQ(r.cameraPivot, world.scene().Find("CameraRig/CameraPivot"));
    EXPECT_EQ(r.cameraPivot->transform().position(), vk::Vec3(0, 1.52f, 1));
    vk::SceneObject* cameraObject = world.scene().Find("CameraRig/CameraPivot/Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* camera = cameraObject->GetComponent<vk::Camera>();
    EXPECT_EQ(vk::Camera::main(world.scene()), camera);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 58);
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 0.02f);
    // All 32 bits are set, so the main camera draws every layer, the gun's included.
    EXPECT_EQ(camera->cullingMask, 0xFFFFFFFFu);
    EXPECT_FALSE(camera->allowHDR);
    EXPECT_FALSE(camera->allowMSAA);
    EXPECT_NE(cameraObject->GetComponent<vk::AudioListener>(), nullptr);
    EXPECT_EQ(r.gunMount, world.scene().Find("CameraRig/CameraPivot/GunFrame/GunMount"));
    EXPECT_EQ(r.gun->transform().parent(), &r.gunMount->transform());
    EXPECT_EQ(r.gun->layer(), RuntimeBootstrap::GunLayer);
    EXPECT_EQ(world.scene().Find("StandInPistol/Slide/SlideBody"), nullptr); // not a root: under the mount
    EXPECT_EQ(r.gun->transform().Find("Slide/SlideBody")->gameObject().layer(), RuntimeBootstrap::GunLayer);
    EXPECT_NE(r.gun->GetComponent<vk::BoxCollider>(), nullptr);
    EXPECT_EQ(r.muzzle->name(), "Barrel_Locator");
    EXPECT_FLOAT_EQ(r.gun->transform().localScale().x, 1); // models are built at true size

    // Positions and aim points are both relative to the camera pivot.
    struct LightCase {
        const char* name;
        vk::Vec3 position, aimPoint;
        float intensity, range;
    };
    for (const LightCase c : {LightCase{"GunFillLight_Main", {0.08f, 0.03f, 0.18f}, {0.02f, -0.07f, 0.38f}, 0.62f, 1.35f},
                              LightCase{"GunFillLight_Secondary", {-0.12f, 0.01f, 0.22f}, {0, -0.08f, 0.42f}, 0.34f, 1.2f}}) {
        SCOPED_TRACE(c.name);
        vk::Transform* t = r.cameraPivot->transform().Find(c.name);
        ASSERT_NE(t, nullptr);
        auto* light = t->gameObject().GetComponent<vk::Light>();
        EXPECT_EQ(light->type, vk::LightType::Spot);
        EXPECT_FLOAT_EQ(light->spotAngle, 115);
        // One bit is set, so the light falls on layer 8 alone and leaves the rest of the scene
        // unlit by it.
        EXPECT_EQ(light->cullingMask, 1u << 8);
        EXPECT_FLOAT_EQ(light->intensity, c.intensity);
        EXPECT_FLOAT_EQ(light->range, c.range);
        EXPECT_EQ(t->localPosition(), c.position);
        // The direction runs from the light to its aim point: for the main light (-0.06, -0.10,
        // 0.20) before normalising. It is set against the light's world direction, which works
        // because the pivot is not turned here.
        const vk::Vec3 toAim = glm::normalize(c.aimPoint - c.position);
        EXPECT_LT(vk::math::Angle(t->gameObject().transform().forward(), toAim), 0.01f);
    }
}

TEST_F(CameraRigTest, WithoutAModelTheMountIsTheGunAndCarriesTheFallbackMuzzle)
{
    // No model anywhere: neither the requested path nor the M1911 fallback resolves to a file.
    world.engine().resources().SetRoot(world.MakeTempDir("no-assets"));
    // The loader answers every path with an empty template, so the search for a model ends with
    // nothing.
    WeaponModelSource::SetLoader([](const std::string&) { return ModelTemplate{}; });
    WeaponDefinition def;
    def.gunPrefabResourcePath = "Prefabs/Nothing Here";
    def.fallbackMuzzleLocalPosition = {0, 0.02f, 0.5f};
    const CameraRigBuildResult r = Build(&def);
    // The mount itself stands in as the gun, so code that uses the result still gets a valid
    // object.
    EXPECT_EQ(r.gun, r.gunMount);
    EXPECT_EQ(r.muzzle->name(), "Muzzle");
    EXPECT_EQ(r.muzzle->transform().parent(), &r.gunMount->transform());
    // With no model to measure, the definition's fallback position is taken over unchanged,
    // relative to the mount.
    EXPECT_EQ(r.muzzle->transform().localPosition(), def.fallbackMuzzleLocalPosition);
}

TEST_F(CameraRigTest, AModelWithoutALocatorGetsAMuzzleNearTheFrontTopOfItsRenderBox)
{
    // A plain 0.1 x 0.04 x 0.2 box centred at (0, 0.01, 0.05) as the whole gun.
    WeaponModelSource::SetLoader([](const std::string&) {
        // The loader returns a factory, not an object. The rig calls it with the scene and the
        // parent, and takes the returned root as the gun.
        return [](vk::Scene& scene, vk::Transform* parent) {
            vk::SceneObject* root = scene.CreateObject("PlainGun", parent);
            vk::SceneObject* body = vk::Primitives::Create(scene, vk::PrimitiveType::Box, "Body", &root->transform());
            // The box primitive comes with a collider of its own. It is removed at once, so the
            // one found on the gun below was added by the rig.
            scene.DestroyImmediate(body->GetComponent<vk::BoxCollider>());
            body->transform().SetLocalPosition({0, 0.01f, 0.05f});
            body->transform().SetLocalScale({0.1f, 0.04f, 0.2f});
            return root;
        };
    });
    WeaponDefinition def;
    // A zero fallback cannot be mistaken for the position worked out from the box.
    def.fallbackMuzzleLocalPosition = {0, 0, 0};
    const CameraRigBuildResult r = Build(&def);
    ASSERT_EQ(r.gun->name(), "PlainGun");
    EXPECT_EQ(r.muzzle->name(), "Muzzle");
    EXPECT_EQ(r.muzzle->transform().parent(), &r.gun->transform());
    const vk::Vec3 p = r.muzzle->transform().localPosition();
    EXPECT_NEAR(p.x, 0, 1e-5f);
    // The muzzle sits above the centre by a fifth of the half height: 0.01 + 0.2 * 0.02 = 0.014.
    EXPECT_NEAR(p.y, 0.01f + 0.2f * 0.02f, 1e-5f);
    // It lies 96 percent of the way from the centre to the front face: 0.05 + 0.96 * 0.1 = 0.146,
    // just behind the front at 0.15.
    EXPECT_NEAR(p.z, 0.05f + 0.96f * 0.1f, 1e-5f);
    // Its collider encloses the render box in the model's frame.
    auto* box = r.gun->GetComponent<vk::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->size().z, 0.2f, 1e-5f);
    EXPECT_NEAR(box->center().y, 0.01f, 1e-5f);
}

TEST_F(CameraRigTest, ShotsStackTheKickToItsLimitAndTheViewReturnsAtTenDegreesPerSecond)
{
    Build(nullptr);
    // One step before the aim is read, so the rotation kept for comparison is the one the rig
    // works with.
    world.Step(1, Dt);
    const vk::Quat aimRotation = aim->AimRotation();
    Shot();
    EXPECT_FLOAT_EQ(rig->recoilOffsetPitch, 2.2f);
    Shot();
    Shot();
    // The second and third shots add to the kick but stop at the limit, 1.4 times a single kick of
    // 2.2.
    EXPECT_FLOAT_EQ(rig->recoilOffsetPitch, 3.08f); // not 6.6
    // The sideways kick is random, so its bound is checked and not its value.
    EXPECT_LE(std::abs(rig->recoilOffsetYaw), 1.2f);
    world.Step(1, Dt);
    // Multiplying by the inverse of the aim leaves the recoil alone. One step has already taken
    // back 0.1 of the 3.08 degrees, and the sign is negative because the view goes up.
    EXPECT_NEAR(Pitch(rig->cameraPivot->transform().rotation() * glm::inverse(aimRotation)), -(3.08f - 0.1f), 1e-3f);
    world.Step(28, Dt);
    // After 29 steps in all, 3.08 - 2.9 leaves 0.18 degrees.
    EXPECT_NEAR(rig->recoilOffsetPitch, 0.18f, 1e-3f);
    world.Step(2, Dt);
    // 31 steps could take back 3.1 degrees, more than there was. The offset must stop at exactly
    // zero and not swing past it.
    EXPECT_EQ(rig->recoilOffsetPitch, 0.0f); // 3.08 degrees at 10 per second: about 0.31 s
    EXPECT_EQ(rig->recoilOffsetYaw, 0.0f);
    EXPECT_LT(vk::math::Angle(rig->cameraPivot->transform().rotation(), aim->AimRotation()), 1e-3f);
}

TEST_F(CameraRigTest, AFixedAimIgnoresShotsAndPinsTheView)
{
    Build(nullptr);
    // This kick is made before the aim is fixed, to show that the next step clears what is left of
    // it.
    Shot();
    aim->SetFixedAim(vk::math::Euler(3, -4, 0), true);
    world.Step(1, Dt);
    EXPECT_EQ(rig->recoilOffsetPitch, 0.0f);
    // With the aim fixed, a new shot adds nothing, so the view ends on the given 3 and -4 degrees.
    Shot();
    EXPECT_EQ(rig->recoilOffsetPitch, 0.0f);
    world.Step(1, Dt);
    EXPECT_NEAR(Pitch(rig->cameraPivot->transform().rotation()), 3, 1e-3f);
    EXPECT_NEAR(Yaw(rig->cameraPivot->transform().rotation()), -4, 1e-3f);
}

TEST_F(CameraRigTest, TheShotListenerMovesWithTheControllerAndLeavesWhenDisabled)
{
    Build(nullptr);
    auto* other = world.scene().Find("Root")->AddComponent<WeaponController>();
    // Configuring again must drop the old controller's event as well as take up the new one.
    rig->Configure(nullptr, nullptr, other);
    Shot(); // the old controller
    EXPECT_EQ(rig->recoilOffsetPitch, 0.0f);
    other->ShotFired.Invoke(vk::Vec3(0), vk::Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(rig->recoilOffsetPitch, 2.2f);
    rig->SetEnabled(false);
    other->ShotFired.Invoke(vk::Vec3(0), vk::Vec3(0, 0, 1));
    // No step runs in between, so the value shows two things: the disabled rig ignored the second
    // shot, and disabling did not reset the kick.
    EXPECT_FLOAT_EQ(rig->recoilOffsetPitch, 2.2f);
}

TEST_F(CameraRigTest, TheInvertedPresentationTurnsThePictureBy180Degrees)
{
    struct Case {
        GameplayScreenOrientationMode mode;
        bool enabled;
    };
    for (const Case c : {Case{GameplayScreenOrientationMode::Inverted, true}, Case{GameplayScreenOrientationMode::Normal, false}}) {
        settings.presentationInverted = c.mode == GameplayScreenOrientationMode::Inverted;
        const CameraRigBuildResult r = Build(nullptr);
        auto* flip = r.cameraPivot->transform().Find("Main Camera")->gameObject().GetComponent<GameplayPresentationFlip>();
        ASSERT_NE(flip, nullptr);
        // In the normal orientation the component is still added to the camera but is switched
        // off.
        EXPECT_EQ(flip->inverted, c.enabled);
        EXPECT_EQ(flip->enabled(), c.enabled);
        // Removed immediately, so the second case does not build beside the first rig.
        world.scene().DestroyImmediate(r.root);
    }
    vk::NullRenderSystem renderer;
    vk::RenderTexture picture(8, 8);
    // The component sits on a plain object and its callback is called by hand, with a renderer
    // that records the last blit.
    GameplayPresentationFlip* flip = world.scene().CreateObject("Probe")->AddComponent<GameplayPresentationFlip>();
    flip->Configure(true);
    flip->OnRenderImage(picture, nullptr, renderer);
    // Scale -1 with offset 1 maps a texture coordinate u to 1 - u: 0.25 becomes 0.75. Done on both
    // axes, this is a half turn and not a mirror image.
    EXPECT_EQ(renderer.lastBlit().scale, vk::Vec2(-1, -1));
    EXPECT_EQ(renderer.lastBlit().offset, vk::Vec2(1, 1));
    flip->inverted = false;
    flip->OnRenderImage(picture, nullptr, renderer);
    EXPECT_EQ(renderer.lastBlit().scale, vk::Vec2(1, 1));
    EXPECT_EQ(renderer.lastBlit().offset, vk::Vec2(0, 0));
    // The upright picture was blitted too, with scale 1 and offset 0, so an image passes through
    // in either state.
    EXPECT_EQ(renderer.blitCount(), 2);
}

// The player's gun is made rough (no glare over the sights) but its metal stays metal; the shared
// materials other guns use are left as they were.
TEST_F(CameraRigTest, ThePlayersGunIsRoughenedButKeepsItsMetal)
{
    struct Case {
        const char* part;
        float smoothness, metallic;     // as built
        float wantSmooth, wantMetallic; // on the player's gun
    };
    // Smoothness is capped at 0.25, not set to it: 0.58 and 0.38 come down, while 0.1 is already
    // rougher and stays.
    const Case cases[] = {{"Slide", 0.58f, 0.9f, 0.25f, 0.9f}, {"Grip", 0.38f, 0, 0.25f, 0}, {"Trigger", 0.1f, 1, 0.1f, 1}};
    vk::SceneObject* model = world.scene().CreateObject("Gun");
    std::vector<std::shared_ptr<vk::Material>> shared;
    for (const Case& c : cases) {
        vk::SceneObject* part = vk::Primitives::Create(world.scene(), vk::PrimitiveType::Box, c.part, &model->transform());
        auto m = std::make_shared<vk::Material>(vk::ShaderKind::Lit, c.part);
        m->smoothness = c.smoothness;
        m->metallic = c.metallic;
        part->GetComponent<vk::MeshRenderer>()->SetSharedMaterial(m);
        // Keeps hold of the original materials, so they can be looked at after the renderers have
        // been given others.
        shared.push_back(m);
    }
    RuntimeBootstrap::SoftenWeaponReflections(model, true);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Read back from the renderer: for the slide and grip this must now be a different
        // material from the one in shared, as their smoothness differs.
        const auto& m = model->transform().Find(c.part)->gameObject().GetComponent<vk::MeshRenderer>()->sharedMaterial();
        EXPECT_FLOAT_EQ(m->smoothness, c.wantSmooth) << c.part;
        EXPECT_FLOAT_EQ(m->metallic, c.wantMetallic) << c.part;
        EXPECT_FLOAT_EQ(shared[i]->smoothness, c.smoothness) << c.part << ": the shared material is untouched";
    }
}

} // namespace
} // namespace velkaro
