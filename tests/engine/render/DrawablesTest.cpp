/*
 * Checks the meshes and bounds that text, lines and particles build for drawing. A test sets
 * members on a component, then reads its mesh, bounds or particles, mostly without stepping the
 * world. Lines and particles build their mesh for a given camera through PrepareMesh, while text
 * needs none. Particles advance through the world's steps or through a direct call to Simulate.
 */
#include "support/TestWorld.h"

#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

#include <gtest/gtest.h>

namespace vk {
namespace {

class DrawablesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneObject* c = world.scene().CreateObject("Cam");
        cam = c->AddComponent<Camera>();
    }
    test::TestWorld world;
    Camera* cam = nullptr;
};

TEST_F(DrawablesTest, TextSizeFollowsFontSizeCharacterSizeAndAnchor)
{
    SceneObject* o = world.scene().CreateObject("HitLabel_1");
    o->transform().SetPosition({0, 1, 5});
    o->transform().SetLocalScale(Vec3(0.01f));
    auto* text = o->AddComponent<TextMesh>();
    ASSERT_TRUE(text->font()) << "DejaVu Sans is installed with the build's dependencies";
    text->SetFontSize(26);
    text->SetAnchor(TextAnchor::MiddleCenter);
    text->SetAlignment(TextAlignment::Center);
    text->SetText("12");
    const Bounds one = text->bounds();
    EXPECT_NEAR(one.center.x, 0, 0.002f);
    EXPECT_NEAR(one.center.y, 1, 0.006f);
    EXPECT_GT(one.size().y, 0.012f);
    EXPECT_LT(one.size().y, 0.026f);
    // Each of the two digits is a quad of four vertices.
    EXPECT_EQ(text->mesh().vertexCount(), 8);

    text->SetText("12\n345");
    // Two lines against one, and three digits against two. The factors stay below 2 and 1.5 to
    // leave room for the shapes of the glyphs.
    EXPECT_GT(text->bounds().size().y, one.size().y * 1.8f);
    EXPECT_GT(text->bounds().size().x, one.size().x * 1.3f);
    text->SetAnchor(TextAnchor::LowerLeft);
    // With the anchor at the lower left, the text starts at the object's own x, which is 0.
    EXPECT_NEAR(text->bounds().min().x, 0, 0.002f);
    text->SetText(" ");
    // A space has a width but nothing to draw, so it adds no quad.
    EXPECT_EQ(text->mesh().vertexCount(), 0);
}

TEST_F(DrawablesTest, LineRibbonFacesTheCameraWithBlendedWidthAndColour)
{
    SceneObject* o = world.scene().CreateObject("ShotDebugLine");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 5}, {0, 0, 10}, {0, 1, 15}});
    line->startWidth = 0.01f;
    line->endWidth = 0.004f;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {1, 0, 0, 0};
    // From the origin the first segment would be seen end on, with no sideways direction to widen
    // it in.
    cam->transform().SetPosition({0, 2, 0});
    const Mesh& m = *line->PrepareMesh(*cam);
    // Two vertices for each of the three points. Pairs 0-1 and 4-5 are the ribbon's two ends, so
    // their gaps are the start and end widths.
    ASSERT_EQ(m.vertexCount(), 6);
    EXPECT_NEAR(glm::length(m.vertices()[0] - m.vertices()[1]), 0.01f, 1e-5f);
    EXPECT_NEAR(glm::length(m.vertices()[4] - m.vertices()[5]), 0.004f, 1e-5f);
    EXPECT_FLOAT_EQ(m.colors()[5].a, 0);
    // Every triangle shows its front to the camera.
    const auto& tri = m.GetTriangles();
    for (size_t i = 0; i < tri.size(); i += 3) {
        const Vec3 a = m.vertices()[tri[i]];
        // The front is the side that the cross product of a triangle's edges points to, so it must
        // point towards the camera.
        const Vec3 face = glm::cross(m.vertices()[tri[i + 1]] - a, m.vertices()[tri[i + 2]] - a);
        EXPECT_GT(glm::dot(face, cam->transform().position() - a), 0);
    }
    line->numCapVertices = 4;
    // Four cap vertices add five mesh vertices at each end, 16 in all.
    EXPECT_EQ(line->PrepareMesh(*cam)->vertexCount(), 6 + 2 * 5);
}

TEST_F(DrawablesTest, ParticleBurstEmitsOnceAndDiesWithItsLifetime)
{
    SceneObject* o = world.scene().CreateObject("TargetExplosion");
    o->transform().SetPosition({0, 1, 10});
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->duration = 0.35f;
    ps->loop = false;
    ps->startLifetime = {0.24f, 0.52f};
    ps->startSpeed = {1.5f, 4.2f};
    ps->startSize = {0.02f, 0.06f};
    ps->rateOverTime = 0;
    // All 24 come at time 0. The rate of zero adds none, and the limit of 24 cuts none.
    ps->bursts = {{0, 24}};
    ps->maxParticles = 24;
    ps->shapeRadius = 0.05f;
    ps->simulationSpace = ParticleSimulationSpace::World;
    world.Step(); // Start plays and the same frame's update emits the burst
    EXPECT_EQ(ps->particleCount(), 24);
    for (const auto& p : ps->particles()) {
        EXPECT_GE(p.size, 0.02f);
        EXPECT_LE(p.size, 0.06f);
        // After one frame a particle can be at most the shape's radius plus the fastest speed
        // times 1/60 s away: 0.05 + 0.07 = 0.12.
        EXPECT_LT(glm::length(p.position - Vec3(0, 1, 10)), 0.05f + 4.2f / 60 + 1e-4f);
    }
    EXPECT_EQ(ps->PrepareMesh(*cam)->vertexCount(), 24 * 4);
    EXPECT_TRUE(ps->bounds().Contains(ps->particles().front().position));
    // Longer than both the longest lifetime, 0.52, and the duration, 0.35, so no particle is left
    // and a system that does not loop has stopped.
    world.StepSeconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    ps->Simulate(1.0f / 60);
    EXPECT_EQ(ps->particleCount(), 24) << "replaying fires the burst again";
    // Here the live particles go at once, without waiting for their lifetimes.
    ps->Stop(true, true);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(DrawablesTest, LoopingRateEmitsSteadily)
{
    auto* ps = world.scene().CreateObject("Smoke")->AddComponent<ParticleSystem>();
    ps->duration = 1;
    ps->rateOverTime = 30;
    ps->startLifetime = 10;
    ps->Play();
    ps->Simulate(2.5f); // one long step crosses two cycle boundaries
    // 30 a second for 2.5 seconds. The lifetime of 10 keeps them all alive, so the count equals
    // the number emitted.
    EXPECT_EQ(ps->particleCount(), 75);
    EXPECT_TRUE(ps->isPlaying());
}

} // namespace
} // namespace vk
