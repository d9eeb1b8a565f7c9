/*
 * Checks how a camera maps points between the world, the viewport and the screen, and how it picks
 * its pixel area and the main camera. The fixture sets up a portrait screen and a camera that is
 * moved and turned. Expected pixels are worked out from the camera's own transform, and the z of a
 * screen point is the distance along the viewing axis. Each test starts from a new world, so it
 * can change the camera freely.
 */
#include "RenderTestSupport.h"
#include "support/TestWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

using test::ExpectNear;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        world.input().SetScreen(720, 1280);
        SceneObject* o = world.scene().CreateObject("Cam");
        // Off the origin and turned about two axes, the camera shares no axis with the world, so a
        // mixed-up axis or sign shows in the results.
        o->transform().SetPosition({1, 1.5f, -2});
        o->transform().SetEulerAngles({10, 30, 0});
        cam = o->AddComponent<Camera>();
        cam->fieldOfView = 58;
        cam->nearClipPlane = 0.02f;
    }
    test::TestWorld world;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ForwardPointLandsInTheMiddleAtItsDistance)
{
    const Vec3 p = cam->transform().position() + cam->transform().forward() * 7.0f;
    ExpectNear(cam->WorldToScreenPoint(p), {360, 640, 7});
    ExpectNear(cam->WorldToViewportPoint(p), {0.5f, 0.5f, 7});
}

TEST_F(CameraTest, FrustumEdgesMapToTheScreenEdges)
{
    // A point at half the vertical field of view above the axis is on the top edge; the horizontal
    // extent follows from the aspect ratio.
    const float d = 4;
    // Half of the 58 degree field of view set in SetUp; the two must change together.
    const float up = d * std::tan(29.0f * math::Deg2Rad);
    const Transform& t = cam->transform();
    const Vec3 top = t.position() + t.forward() * d + t.up() * up;
    const Vec3 right = t.position() + t.forward() * d + t.right() * up * (720.0f / 1280.0f);
    EXPECT_NEAR(cam->WorldToScreenPoint(top).y, 1280, 0.05f);
    EXPECT_NEAR(cam->WorldToScreenPoint(right).x, 720, 0.05f);
}

TEST_F(CameraTest, ScreenPointsRoundTripThroughTheWorld)
{
    for (Vec3 screen : {Vec3(0, 0, 0.5f), Vec3(360, 640, 3), Vec3(719, 1279, 40), Vec3(100, 900, 12.5f)}) {
        // This local hides the fixture's world until the end of the loop body.
        const Vec3 world = cam->ScreenToWorldPoint(screen);
        // The tolerance grows with depth, since a rounding error in the world position grows with
        // it: 0.08 at depth 40.
        ExpectNear(cam->WorldToScreenPoint(world), screen, 2e-3f * std::max(1.0f, screen.z));
        const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The ray passes through the point's world position.
        const Vec3 toPoint = world - ray.origin;
        // With a unit direction, the length of the cross product is the point's distance from the
        // ray's line. The dot product then rules out a ray that points backwards.
        EXPECT_NEAR(glm::length(glm::cross(toPoint, ray.direction)), 0.0f, 2e-3f * screen.z);
        EXPECT_GT(glm::dot(toPoint, ray.direction), 0.0f);
    }
}

TEST_F(CameraTest, ViewportRectAndTargetTextureSetThePixelArea)
{
    cam->rect = {0.5f, 0, 0.5f, 0.5f};
    // Half of 720 by 1280, starting at x 360. The centre of that area is 360 + 180 = 540 across
    // and 320 up.
    EXPECT_EQ(cam->pixelRect(), (Rect{360, 0, 360, 640}));
    const Vec3 p = cam->transform().position() + cam->transform().forward() * 2.0f;
    ExpectNear(cam->WorldToScreenPoint(p), {540, 320, 2});

    cam->rect = {0, 0, 1, 1};
    // The texture takes the place of the screen as the pixel area, so the aspect becomes 256 / 128
    // = 2 and the centre (128, 64).
    cam->targetTexture = std::make_shared<RenderTexture>(256, 128);
    EXPECT_EQ(cam->pixelWidth(), 256);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    ExpectNear(cam->WorldToScreenPoint(p), {128, 64, 2});
}

TEST_F(CameraTest, PointsBehindReportNegativeDepthAndClipDepthSpansMinusOneToOne)
{
    const Vec3 behind = cam->transform().position() - cam->transform().forward() * 3.0f;
    EXPECT_LT(cam->WorldToScreenPoint(behind).z, 0);
    const Mat4 vp = cam->projectionMatrix() * cam->worldToCameraMatrix();
    // The division by w below turns clip depth into the range where the near plane is -1 and the
    // far plane 1.
    for (auto [dist, ndc] : {std::pair{cam->nearClipPlane, -1.0f}, std::pair{cam->farClipPlane, 1.0f}}) {
        const Vec4 clip = vp * Vec4(cam->transform().position() + cam->transform().forward() * dist, 1);
        EXPECT_NEAR(clip.z / clip.w, ndc, 1e-3f);
    }
}

TEST_F(CameraTest, OrthographicKeepsSizeRegardlessOfDistance)
{
    cam->orthographic = true;
    cam->orthographicSize = 2;
    const Transform& t = cam->transform();
    // The size is half the picture's height, so 2 units above the axis is the top edge both at 1
    // and at 50 units away.
    for (float d : {1.0f, 50.0f})
        EXPECT_NEAR(cam->WorldToScreenPoint(t.position() + t.forward() * d + t.up() * 2.0f).y, 1280, 0.05f);
    // Even from a corner the ray runs parallel to the axis, where a perspective ray would spread
    // outwards.
    const Ray ray = cam->ScreenPointToRay({0, 0});
    ExpectNear(ray.direction, t.forward());
}

TEST_F(CameraTest, MeasuresTheScreenOfItsOwnSceneWhileAnotherEngineRuns)
{
    // The runner's next session or a nested test world makes a second engine; a camera of the first
    // still draws into the first one's screen.
    test::TestWorld other;
    // The second engine is the newer one, so a camera that read its size from the latest engine
    // would report 1080 by 2400.
    other.input().SetScreen(1080, 2400);
    Camera* otherCam = other.scene().CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(cam->targetWidth(), 720);
    EXPECT_EQ(cam->targetHeight(), 1280);
    EXPECT_FLOAT_EQ(cam->aspect(), 720.0f / 1280.0f);
    EXPECT_EQ(otherCam->targetWidth(), 1080);
    EXPECT_EQ(otherCam->targetHeight(), 2400);
}

TEST_F(CameraTest, MainIsTheFirstEnabledActiveTaggedCamera)
{
    // The fixture's camera is enabled but not tagged, so it does not count.
    EXPECT_EQ(Camera::main(world.scene()), nullptr);
    SceneObject* a = world.scene().CreateObject("A");
    Camera* ca = a->AddComponent<Camera>();
    ca->taggedMain = true;
    SceneObject* b = world.scene().CreateObject("B");
    Camera* cb = b->AddComponent<Camera>();
    cb->taggedMain = true;
    EXPECT_EQ(Camera::main(world.scene()), ca);
    // Disabling the component and deactivating its object each take a camera out of the choice.
    ca->SetEnabled(false);
    EXPECT_EQ(Camera::main(world.scene()), cb);
    b->SetActive(false);
    EXPECT_EQ(Camera::main(world.scene()), nullptr);
}

} // namespace
} // namespace vk
