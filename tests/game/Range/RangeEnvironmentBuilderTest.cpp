// The range built in code: room, booth and furniture names, target placement by distance, scoring rings, the
// generated face, the reactive path, and real shots flown through the solver into the built range.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/LevelCatalog.h"
#include "Content/RoundRules.h"
#include "Content/ShotLaunchTemplate.h"
#include "Content/WeaponCatalog.h"
#include "Content/WeaponDefinition.h"
#include "Range/RangeEnvironmentBuilder.h"
#include "Session/RuntimeBootstrap.h"
#include "Session/RuntimeBootstrapState.h"
#include "Targets/HitIndex.h"
#include "Targets/HitSizing.h"
#include "Targets/HitSurface.h"
#include "Targets/ScoreSystem.h"
#include "Targets/TargetSystem.h"
#include "Weapons/BallisticsShot.h"
#include "Weapons/BallisticsSystem.h"
#include "Weapons/WeaponController.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace velkaro::test {
namespace {

using namespace RuntimeBootstrap;

class RangeEnvironmentBuilderTest : public ::testing::Test {
protected:
    RangeEnvironmentBuilderTest()
    {
        ResetState();
        Initialize();
        world.Step(2);
        HitSizing::Configure(ShotLaunchTemplate::For(nullptr));
        HitIndex::Reset();
    }
    ~RangeEnvironmentBuilderTest() override { ResetState(); }

    vk::SceneObject* BuildAt(float distanceMeters)
    {
        if (vk::SceneObject* old = range.Get())
            world.scene().DestroyImmediate(old);
        state.selection.targetDistance = distanceMeters;
        range = world.scene().CreateObject("RangeRuntime");
        BuildEnvironment(range);
        return range;
    }

    vk::Transform& Part(const std::string& name)
    {
        vk::Transform* t = range->transform().Find(RangeEnvironmentName + std::string("/") + name);
        EXPECT_NE(t, nullptr) << name;
        return t ? *t : range->transform();
    }

    vk::test::LogCapture log;
    vk::test::TestWorld world;
    vk::Ref<vk::SceneObject> range;
};

TEST_F(RangeEnvironmentBuilderTest, TheRoomHasItsNamedPartsAndEverySolidTakesMarks)
{
    BuildAt(25 * YardToMeters);
    const char* marked[] = {"RangeFloor", "LeftWall", "RightWall", "BackWall", "RearWall", "Ceiling",
                            "TargetCarrierRail", "CeilingBaffle_60", "CeilingBaffle_460", "BulletTrapSlope",
                            "BulletTrapRetainingWall", "RangePrepTableTop", "RangePrepTableLeg_-1_1",
                            "RangePrepTableLeg_1_-1", "RangePrepTableShelf", "TargetBacker", "TargetPostLeft",
                            "TargetPostRight", "TargetFootLeft", "TargetFootRight", "LaneDivider_Left",
                            "LaneDivider_Right"};
    for (const char* name : marked)
        EXPECT_NE(Part(name).gameObject().GetComponent<HitSurface>(), nullptr) << name;
    for (const char* unmarked : {"FiringLineStripe", "FiringLineMat", "CeilingLight_10_Left", "CeilingLight_42_Right"})
        EXPECT_EQ(Part(unmarked).gameObject().GetComponent<HitSurface>(), nullptr) << unmarked;
    // The booth's partitions end beside the shooter, short of the aiming view's edge (29 degrees off
    // the lane at the eye).
    const vk::Bounds divider = Part("LaneDivider_Right").gameObject().GetComponent<vk::Renderer>()->bounds();
    EXPECT_GT(std::atan2(divider.min().x, divider.max().z - FiringPointZ), 0.6f);
    EXPECT_EQ(range->transform().Find("RangeEnvironment/CeilingBaffle_540"), nullptr) << "z = 54 is past the room";
    EXPECT_NEAR(Part("LeftWall").gameObject().GetComponent<HitSurface>()->markerSize, 0.95f * HitSizing::BulletDiameterMeters(), 1e-6f);
    EXPECT_NEAR(Part("BulletTrapSlope").eulerAngles().x, 326, 1e-3f);
    EXPECT_EQ(Part("RangeFloor").localScale(), vk::Vec3(13.716f, 0.1f, 50.292f));

    // Bullseye lighting, none of it on the gun's layer.
    auto* key = Part("BullseyeKeyLight").gameObject().GetComponent<vk::Light>();
    ASSERT_NE(key, nullptr);
    EXPECT_FLOAT_EQ(key->intensity, 0.56f);
    EXPECT_FALSE(key->cullingMask & (1u << GunRenderLayer));
    EXPECT_NE(Part("BullseyeFillLight").gameObject().GetComponent<vk::Light>(), nullptr);
    Part("BullseyeCeilingFixture_Left");
    Part("BullseyeCeilingFixture_Right");
    // Directional light is exact at a box's corners: the room keeps the plain box, lit per vertex.
    EXPECT_EQ(Part("RangeFloor").gameObject().GetComponent<vk::MeshFilter>()->sharedMesh(),
              vk::Primitives::GetMesh(vk::PrimitiveType::Box));
    EXPECT_FALSE(Part("RangeFloor").gameObject().GetComponent<vk::MeshRenderer>()->sharedMaterial()->perPixelLights);

    // The fallback pass leaves no renderer on the primitives' plain white.
    std::vector<vk::MeshRenderer*> renderers;
    range->GetComponentsInChildren<vk::MeshRenderer>(renderers, true);
    for (vk::MeshRenderer* r : renderers)
        EXPECT_NE(r->sharedMaterial(), vk::Primitives::DefaultMaterial()) << r->gameObject()->name();
}

// At Extra High the floor and walls carry their pictures at true size (one concrete tile 2 m, the
// block pattern 0.8 m), tinted so the surface keeps its tone; below it they are the plain colours.
TEST_F(RangeEnvironmentBuilderTest, FloorAndWallsCarryTheirPicturesAtExtraHighOnly)
{
    const auto material = [&](const char* part) { return Part(part).gameObject().GetComponent<vk::MeshRenderer>()->sharedMaterial(); };
    state.preferences.graphicsQualityMode = GraphicsQualityMode::High;
    BuildAt(25 * YardToMeters);
    for (const char* part : {"RangeFloor", "LeftWall", "BackWall"})
        EXPECT_FALSE(material(part)->mainTexture) << part;
    const vk::Color plainFloor = material("RangeFloor")->color;

    state.preferences.graphicsQualityMode = GraphicsQualityMode::ExtraHigh;
    BuildAt(25 * YardToMeters);
    struct Case {
        const char* part;
        vk::Vec2 scale;
    };
    for (Case c : {Case{"RangeFloor", {13.716f / 2, 50.292f / 2}}, Case{"LeftWall", {50.292f / 0.8f, 3 / 0.8f}},
                   Case{"RightWall", {50.292f / 0.8f, 3 / 0.8f}}, Case{"BackWall", {14.116f / 0.8f, 3 / 0.8f}}}) {
        const auto m = material(c.part);
        ASSERT_TRUE(m->mainTexture) << c.part;
        EXPECT_NEAR(m->mainTextureScale.x, c.scale.x, 1e-3f) << c.part;
        EXPECT_NEAR(m->mainTextureScale.y, c.scale.y, 1e-3f) << c.part;
        EXPECT_FALSE(m->perPixelLights) << c.part;
    }
    // The picture is near white: the colour under it is raised, and the two together keep the tone.
    const auto floor = material("RangeFloor");
    EXPECT_GT(floor->color.r, plainFloor.r * 1.05f);
    EXPECT_LT(floor->color.r, plainFloor.r * 1.3f);
}

// The overhead lights' shadows of the fixed furniture lie on the floor where the nearest row of
// ceiling lights over or ahead of them throws them: one per light of the row, on the shooter's side
// of the caster or under it, so the eye sees them.
TEST_F(RangeEnvironmentBuilderTest, TheOverheadLightsShadowsAreBakedOntoTheFloorOnTheShootersSide)
{
    struct Case {
        float yards;
        const char* caster;
        const char* light; // the left light of the caster's row
    };
    // At 7 yd the booth's lights at 5.2 m are nearer, but behind the target: the row at 10 m throws
    // the shadow the eye sees.
    for (Case c : {Case{25, "RangePrepTableTop", "BullseyeCeilingFixture_Left"}, Case{25, "TargetBacker", "CeilingLight_26_Left"},
                   Case{25, "TargetPostLeft", "CeilingLight_26_Left"}, Case{7, "TargetBacker", "CeilingLight_10_Left"}}) {
        SCOPED_TRACE(std::string(c.caster) + " at " + std::to_string(c.yards) + " yd");
        BuildAt(c.yards * YardToMeters);
        const vk::Bounds o = Part(c.caster).gameObject().GetComponent<vk::Renderer>()->bounds();
        vk::Transform& light = Part(c.light);
        const vk::Vec3 from = light.position() - vk::Vec3(0, light.localScale().y * 0.5f, 0);
        const vk::Vec3 onFloor = from + (o.center - from) * (from.y / (from.y - o.center.y));
        for (const std::string suffix : {"_Shadow", "_Shadow_1"}) {
            vk::Transform& shadow = Part(std::string(c.caster) + suffix);
            const vk::Bounds s = shadow.gameObject().GetComponent<vk::Renderer>()->bounds();
            EXPECT_NEAR(s.center.y, 0.003f, 1e-4f);
            EXPECT_LT(s.center.z, o.center.z + 0.05f) << suffix << ": not hidden behind its caster";
            // The caster's middle carried from the light onto the floor lies inside the shadow.
            EXPECT_GT(onFloor.z, s.min().z) << suffix;
            EXPECT_LT(onFloor.z, s.max().z) << suffix;
            EXPECT_EQ(shadow.gameObject().GetComponent<HitSurface>(), nullptr);
            EXPECT_TRUE(shadow.gameObject().GetComponent<vk::Renderer>()->sharedMaterial()->transparent());
        }
        // The left light throws the shadow to the right, the right light to the left.
        const std::string caster = c.caster;
        EXPECT_GT(Part(caster + "_Shadow").gameObject().GetComponent<vk::Renderer>()->bounds().center.x, o.center.x);
        EXPECT_LT(Part(caster + "_Shadow_1").gameObject().GetComponent<vk::Renderer>()->bounds().center.x, o.center.x);
        EXPECT_EQ(range->transform().Find(RangeEnvironmentName + std::string("/") + caster + "_Shadow_2"), nullptr);
    }
}

// The carrier hangs from the ceiling rail over the target at every distance and grips the backer's
// top edge.
TEST_F(RangeEnvironmentBuilderTest, TheTargetCarrierHoldsTheBackerFromTheRail)
{
    for (float distance : {7 * YardToMeters, 25 * YardToMeters, 50 * YardToMeters}) {
        SCOPED_TRACE(distance);
        BuildAt(distance);
        const vk::Bounds backer = Part("TargetBacker").gameObject().GetComponent<vk::Renderer>()->bounds();
        const vk::Bounds rail = Part("TargetCarrierRail").gameObject().GetComponent<vk::Renderer>()->bounds();
        const auto bounds = [&](const char* name) { return Part(name).gameObject().GetComponent<vk::Renderer>()->bounds(); };
        EXPECT_NEAR(bounds("TargetCarrier").max().y, rail.min().y, 1e-4f);
        EXPECT_NEAR(bounds("TargetCarrier").center.z, backer.center.z, 1e-3f);
        for (const char* hanger : {"TargetCarrierHanger_Left", "TargetCarrierHanger_Right"}) {
            EXPECT_NEAR(bounds(hanger).max().y, bounds("TargetCarrierArm").min().y, 1e-4f) << hanger;
            EXPECT_NEAR(bounds(hanger).min().y, bounds("TargetCarrierClamp").max().y, 1e-4f) << hanger;
        }
        const vk::Bounds clamp = bounds("TargetCarrierClamp");
        EXPECT_LT(clamp.min().y, backer.max().y);
        EXPECT_GT(clamp.max().y, backer.max().y);
        EXPECT_GT(clamp.size().x, backer.size().x);
        for (const char* part : {"TargetCarrier", "TargetCarrierArm", "TargetCarrierClamp"})
            EXPECT_NE(Part(part).gameObject().GetComponent<HitSurface>(), nullptr) << part;
    }
}

TEST_F(RangeEnvironmentBuilderTest, ThePaperRigStandsAtTheSelectedDistance)
{
    struct PlacementCase {
        float distance;
        float targetZ;
        float gap;
    };
    const PlacementCase cases[] = {
        {0.5f, 2, 0.01f}, {20, 21, 0.01f}, {40, 41, 40 * 0.00042f},
        {60, MaxTargetDistanceMeters + 1, MaxTargetDistanceMeters * 0.00042f},
    };
    for (const PlacementCase& c : cases) {
        BuildAt(c.distance);
        vk::Transform& face = Part("RangeTarget");
        EXPECT_EQ(state.range.activeTargetTransform.Get(), &face.gameObject());
        EXPECT_NEAR(face.position().z, c.targetZ, 1e-4f) << c.distance;
        EXPECT_NEAR(face.position().y, TargetCenterHeightMeters, 1e-5f);
        EXPECT_NEAR(face.forward().z, -1, 1e-5f) << "faces the firing point";
        EXPECT_NEAR(face.localScale().x, TargetPaperWidthMeters, 1e-6f);
        EXPECT_EQ(face.gameObject().GetComponent<vk::BoxCollider>()->size(), vk::Vec3(1, 1, 0.02f));
        vk::Transform& backer = Part("TargetBacker");
        EXPECT_NEAR(backer.position().z - face.position().z, c.gap, 1e-5f) << c.distance;
        EXPECT_NEAR(backer.localScale().x, TargetBoardScale * TargetPaperHeightMeters, 1e-5f);
        const float h = TargetBoardScale * TargetPaperHeightMeters * 0.5f + 0.03f;
        EXPECT_NEAR(Part("TargetPostLeft").position().x, -h, 1e-5f);
        EXPECT_NEAR(Part("TargetPostRight").position().z, c.targetZ + c.gap + 0.034f, 1e-4f);
        EXPECT_NEAR(Part("TargetFootRight").position().z, c.targetZ + c.gap + 0.034f - 0.25f, 1e-4f);
    }
}

TEST_F(RangeEnvironmentBuilderTest, NoDistancePutsATargetIntoTheBulletTrapAndAClampSaysSo)
{
    // Everything of the target a bullet should meet before the trap: the target, and the paper's rig.
    auto expectInFrontOfTheTrap = [&](const char* what) {
        float trap = std::numeric_limits<float>::infinity();
        for (const char* name : {"BulletTrapSlope", "BulletTrapRetainingWall", "BackWall"})
            trap = std::min(trap, Part(name).gameObject().GetComponent<vk::Renderer>()->bounds().min().z);
        std::vector<vk::Renderer*> renderers;
        state.range.activeTargetTransform->GetComponentsInChildren(renderers);
        for (const char* name : {"TargetBacker", "TargetPostLeft", "TargetPostRight", "TargetFootLeft", "TargetFootRight",
                                 "ReactiveTargetStandPost"})
            if (vk::Transform* part = state.range.activeTargetTransform->transform().parent()->Find(name))
                renderers.push_back(part->gameObject().GetComponent<vk::Renderer>());
        float farthest = -1;
        for (const vk::Renderer* r : renderers)
            farthest = std::max(farthest, r->bounds().max().z);
        EXPECT_GT(farthest, 40) << what;
        EXPECT_LT(farthest, trap - 0.25f) << what;
    };
    const char* clamped = "[RangeTarget] Target distance 60 yd is beyond the range's farthest stand; the target stands at "
                          "51 yd, in front of the bullet trap.";

    BuildAt(45.72f);
    EXPECT_EQ(log.Count("beyond the range"), 0) << "50 yd, the shipped level's farthest, is placed as chosen";
    expectInFrontOfTheTrap("paper at 50 yd");

    BuildAt(60 * YardToMeters);
    EXPECT_EQ(log.Count(clamped), 1);
    EXPECT_NEAR(state.range.targetDistance, MaxTargetDistanceMeters, 1e-5f) << "the round records where the target stood";
    EXPECT_FLOAT_EQ(state.selection.targetDistance, 60 * YardToMeters) << "the range does not change the choice";
    expectInFrontOfTheTrap("paper asked for at 60 yd");

    auto melon = FindTargetDefinitionById("watermelon");
    ASSERT_TRUE(melon);
    state.selection.targetDistance = 60 * YardToMeters;
    BuildReactiveTarget(range.Get(), melon.get());
    EXPECT_EQ(log.Count(clamped), 2);
    EXPECT_NEAR(state.range.activeTargetTransform->transform().position().z, MaxTargetDistanceMeters + 1, 1e-4f);
    expectInFrontOfTheTrap("watermelon asked for at 60 yd");
}

TEST_F(RangeEnvironmentBuilderTest, EveryHitOnThePaperPunchesTheBacker)
{
    // The punch-through cast starts just inside the paper's collider and must come out on the board.
    BuildAt(25 * YardToMeters);
    vk::Transform& face = Part("RangeTarget");
    auto* target = face.gameObject().GetComponent<Target>();
    const vk::Vec3 towardsShooter = face.forward();
    const vk::Vec3 frontFace = face.position() + towardsShooter * 0.01f;
    auto liveBackerHoles = [&] {
        int holes = 0;
        for (vk::Transform* child : Part("TargetBacker").children())
            holes += child->gameObject().name() == "BackerHole" && !child->gameObject().IsDestroyPending();
        return holes;
    };
    // The range builds no lane system: one lifts the limit for the grid.
    target->targetSystem = range->AddComponent<TargetSystem>();
    const int cap = target->targetSystem->maxBulletHoles;
    target->targetSystem->maxBulletHoles = 1000;
    int shots = 0;
    for (float x = -0.25f; x <= 0.25f; x += 0.025f)
        for (float y = -0.28f; y <= 0.28f; y += 0.028f, ++shots)
            target->RegisterHit(frontFace + vk::Vec3(x, y, 0), towardsShooter);
    EXPECT_EQ(liveBackerHoles(), shots);
    EXPECT_EQ(log.Count("instead of TargetBacker"), 0);

    // The board keeps as many holes as the paper, the oldest going first, though clearing the paper
    // leaves the board's holes.
    target->targetSystem.Reset();
    target->ClearHits();
    world.Step();
    EXPECT_EQ(liveBackerHoles(), shots);
    for (int i = 0; i < cap + 5; ++i)
        target->RegisterHit(frontFace + vk::Vec3(0.005f * i - 0.1f, 0, 0), towardsShooter);
    world.Step();
    EXPECT_EQ(target->backerHoles.size(), static_cast<size_t>(cap));
    EXPECT_EQ(liveBackerHoles(), cap);
}

TEST_F(RangeEnvironmentBuilderTest, ScoringRingsComeFromTheDefinition)
{
    TargetDefinition steel;
    steel.scoringMode = TargetScoringMode::FlatPoints;
    ConfigureTargetScoring(&steel);
    EXPECT_FALSE(Target::RingRadiiMeters());

    TargetDefinition odd;
    odd.ringScores = {10, 9, 8, 7, 6};
    ConfigureTargetScoring(&odd);
    ASSERT_TRUE(Target::RingRadiiMeters());
    EXPECT_EQ(Target::RingRadiiMeters()->size(), 5u);
    EXPECT_EQ(Target::RingScores()->size(), 5u);

    TargetDefinition empty;
    empty.ringRadiiMeters.clear();
    empty.ringRadiiMeters.push_back(-1); // replaced: the scores are missing
    empty.ringScores.clear();
    ConfigureTargetScoring(&empty);
    EXPECT_EQ(*Target::RingRadiiMeters(), BuildBullseyeRingRadiiMeters());
}

TEST_F(RangeEnvironmentBuilderTest, TheGeneratedFaceDrawsTheRingsToScale)
{
    const auto face = BuildTargetFaceTexture(nullptr);
    ASSERT_EQ(face->width(), 512);
    ASSERT_EQ(face->height(), 512);
    const float c = 255.5f;
    auto pixelAt = [&](float metersX, float metersY) {
        return face->GetPixel(static_cast<int>(std::lround(c + metersX / TargetPaperWidthMeters * 512)),
                              static_cast<int>(std::lround(c + metersY / TargetPaperHeightMeters * 512)));
    };
    auto black = [&](float x, float y) { return pixelAt(x, y).r < 0.06f; };
    auto paper = [&](float x, float y) { return pixelAt(x, y).r > 0.95f; };
    EXPECT_TRUE(black(0, 0));
    EXPECT_TRUE(black(0.06f, 0));   // inside the 9 ring
    EXPECT_TRUE(black(0, 0.06f));   // the same vertically
    EXPECT_TRUE(paper(0.085f, 0));  // between the 9 and 8 rings
    EXPECT_TRUE(paper(0, 0.085f));
    EXPECT_TRUE(black(0.1016f, 0)); // the 8 ring line
    EXPECT_TRUE(black(0, 0.1016f));
    EXPECT_TRUE(paper(0.26f, 0.29f));

    // The shipped target image (21 x 24 inches at 60 pixels per inch) is used when it loads.
    BuildAt(10);
    const auto& material = Part("RangeTarget").gameObject().GetComponent<vk::MeshRenderer>()->sharedMaterial();
    ASSERT_TRUE(material && material->mainTexture);
    EXPECT_EQ(material->mainTexture->width(), 1260);
    EXPECT_EQ(material->mainTexture->height(), 1440);
}

TEST_F(RangeEnvironmentBuilderTest, ReactiveTargetsStandAloneOutsideACourse)
{
    auto melon = FindTargetDefinitionById("watermelon");
    ASSERT_TRUE(melon);
    state.selection.targetDistance = 0.5f;
    range = world.scene().CreateObject("RangeRuntime");
    BuildReactiveTarget(range, melon.get());
    vk::Transform* group = range->transform().Find("ReactiveTargetRoot");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(state.range.activeTargetTransform.Get(), &group->gameObject());
    vk::Transform* ball = group->Find("ReactiveTarget_1");
    ASSERT_NE(ball, nullptr);
    EXPECT_NEAR(ball->position().z, 2, 1e-5f);
    EXPECT_NEAR(ball->localScale().x, 2 * melon->reactiveRadiusMeters, 1e-5f);
    auto* target = ball->gameObject().GetComponent<Target>();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->explodeOnHit);
    // It rests on a stand beside it (not under its root, so the close-up frames the melon alone).
    vk::Transform* board = range->transform().Find("ReactiveTargetStandBoard");
    ASSERT_NE(board, nullptr);
    const vk::Bounds top = board->gameObject().GetComponent<vk::Renderer>()->bounds();
    EXPECT_NEAR(top.max().y, ball->position().y - melon->reactiveRadiusMeters, 1e-4f);
    EXPECT_NEAR(range->transform().Find("ReactiveTargetStandPost")->gameObject().GetComponent<vk::Renderer>()->bounds().min().y,
                0, 1e-4f);
    EXPECT_NE(range->transform().Find("ReactiveTargetStandFoot")->gameObject().GetComponent<HitSurface>(), nullptr);
}

// Real shots: the controller's event, the solver, the physics and the scoring of the built range.
TEST_F(RangeEnvironmentBuilderTest, ShotsThroughTheSolverScoreOnThePaperAtTwentyFiveYards)
{
    BuildAt(25 * YardToMeters);
    auto* scores = world.scene().FindObjectOfType<ScoreSystem>(true);
    auto* controller = world.scene().FindObjectOfType<WeaponController>(true);
    auto* ballistics = world.scene().FindObjectOfType<BallisticsSystem>(true);
    ASSERT_TRUE(scores && controller && ballistics);
    ballistics->Configure(controller, GetActiveWeaponDefinition().get());
    scores->ResetScore();

    vk::Transform& face = Part("RangeTarget");
    const vk::Vec3 muzzle(0, face.position().y, FiringPointZ);
    // The .45 drops about 4 cm over 25 yards: aim 4 cm high for the centre, then into the 8 ring
    // (10 cm right) and off the paper onto the backer (0.3 m left).
    const vk::Vec3 aims[] = {{0, 0.04f, 0}, {0.1f, 0.04f, 0}, {-0.3f, 0.04f, 0}};
    for (vk::Vec3 aim : aims)
        controller->ShotFired.Invoke(muzzle, glm::normalize(face.position() + aim - muzzle));
    for (int i = 0; i < 300 && !world.scene().FindObjectsOfType<BallisticsShot>(true).empty(); ++i)
        world.Step();
    ASSERT_TRUE(world.scene().FindObjectsOfType<BallisticsShot>(true).empty());

    EXPECT_EQ(scores->Score, 18);
    EXPECT_EQ(scores->XCount, 1);
    EXPECT_EQ(scores->DisplayScore(), "18 (1X)");
    EXPECT_EQ(scores->DisplayGroup(), "-") << "the shot on the backer missed the paper";
    auto* target = face.gameObject().GetComponent<Target>();
    EXPECT_EQ(target->bulletHoles.size(), 2u);
    vk::Transform& backer = Part("TargetBacker");
    int backerHoles = 0, backerMarks = 0;
    for (vk::Transform* child : backer.children()) {
        backerHoles += child->gameObject().name() == "BackerHole";
        backerMarks += child->gameObject().name() == "HitMarker";
    }
    EXPECT_EQ(backerHoles, 2) << "each paper hole goes through the board";
    EXPECT_EQ(backerMarks, 1);

    ClearActiveTargetHits();
    world.Step();
    EXPECT_TRUE(target->bulletHoles.empty());
    EXPECT_EQ(backer.Find("HitMarker"), nullptr);
}

} // namespace
} // namespace velkaro::test
