// The marks a hit leaves: paper holes with their labels, holes through the backer, steel splashes, the
// generated textures, surface marks and what the magnifier reveals.
#include "TargetFixture.h"

#include "Targets/HitLabelLayout.h"
#include "Targets/HitMarkMaterials.h"
#include "Targets/HitSurface.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextMesh.h"

namespace velkaro::test {
namespace {

// World length of a mark's own axis (lossyScale ignores how the mark is turned on its parent).
float WorldSize(const vk::Transform& t, int axis) { return glm::length(vk::Vec3(t.localToWorldMatrix()[axis])); }

// Every test starts with one paper target that has no hits, with numbering reset by the fixture's
// SetUp, so the first hit is number 1. A backer is there only when a test asks for it.
class TargetMarksTest : public TargetFixture {
protected:
    // A board behind the face, as the range places it.
    vk::SceneObject* AddBacker()
    {
        // Parented to the root beside the target, not under it, so that clearing the target or
        // counting its children does not touch the board.
        vk::SceneObject* board = scene().CreateObject("TargetBacker", &root->transform());
        // With a z scale of 1 the board is 2 mm thick in the world, so its front face lies 1 mm
        // nearer the shooter than its centre.
        board->AddComponent<vk::BoxCollider>()->SetSize(vk::Vec3(1, 1, 0.002f));
        board->transform().SetPosition(vk::Vec3(0, CenterY, FaceZ + 0.01f));
        board->transform().SetRotation(vk::math::LookRotation(vk::Vec3(0, 0, -1)));
        board->transform().SetLocalScale(vk::Vec3(0.823f, 0.823f, 1));
        return board;
    }
};

TEST_F(TargetMarksTest, AHitPunchesANumberedHoleAndTheBacker)
{
    // The board must stand before the first shot. RegisterHit is handed no reference to it, yet
    // each hit has to leave a hole there too.
    vk::SceneObject* board = AddBacker();
    target->RegisterHit(FacePoint(0.1f, 0.05f), TowardsShooter());
    target->RegisterHit(FacePoint(-0.1f, 0), TowardsShooter());

    // An assert rather than an expect, because the next line indexes the list.
    ASSERT_EQ(target->bulletHoles.size(), 2u);
    vk::SceneObject* hole = target->bulletHoles[0].Get();
    EXPECT_EQ(hole->name(), "BulletHole");
    // The hole floats 1.5 mm off the paper towards the shooter, at z = 10 - 0.0015 = 9.9985.
    EXPECT_NEAR(glm::distance(hole->transform().position(), FacePoint(0.1f, 0.05f) + TowardsShooter() * 0.0015f), 0, 1e-5f);
    // 0.0115 m across on the face whatever the paper's scale.
    const vk::Vec3 worldSize = hole->transform().lossyScale();
    EXPECT_NEAR(worldSize.x, 0.0115f, 1e-5f);
    EXPECT_NEAR(worldSize.y, 0.0115f, 1e-5f);
    const auto* renderer = hole->GetComponent<vk::Renderer>();
    EXPECT_EQ(renderer->sortingOrder, 518);
    EXPECT_EQ(renderer->sharedMaterial()->renderQueue, 3998);
    // With the depth test off, distance cannot decide what covers a hole, so the render queue and
    // sorting order checked above have to.
    EXPECT_FALSE(renderer->sharedMaterial()->zTest);
    EXPECT_EQ(hole->GetComponent<vk::Collider>(), nullptr) << "marks must never stop a bullet";

    // A label is a child of the target and carries the hit's number in its name, so the second
    // shot is found as 2. It exists from the moment of the hit, though inactive.
    vk::Transform* label = target->transform().Find("HitLabel_2");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject().GetComponent<vk::TextMesh>()->text(), "2");
    EXPECT_FALSE(label->gameObject().activeSelf()) << "labels wait for the magnifier";

    EXPECT_EQ(CountChildren(*board, "BackerHole"), 2);
    // The board has no other children, so child 0 is the hole of the first shot, the one at x =
    // 0.1.
    vk::Transform* backerHole = board->transform().GetChild(0);
    // Board centre 10.01, less 0.001 to its front face, less the same 0.0015 lift as on paper,
    // gives 10.0075.
    EXPECT_NEAR(backerHole->position().z, FaceZ + 0.01f - 0.001f - 0.0015f, 1e-4f);
    EXPECT_NEAR(backerHole->position().x, 0.1f, 1e-4f);
}

TEST_F(TargetMarksTest, TheThirtyFirstHoleRemovesTheFirst)
{
    // The shots run from x = 0 to x = 0.15 in 5 mm steps, so each hole can be told by its
    // position.
    for (int i = 0; i < 31; ++i)
        target->RegisterHit(FacePoint(0.005f * static_cast<float>(i), 0), TowardsShooter());
    // Destruction is deferred, so a step lets the dropped hole leave the scene before the children
    // are counted.
    world.Step();
    ASSERT_EQ(target->bulletHoles.size(), 30u);
    EXPECT_EQ(CountChildren(*target->gameObject(), "BulletHole"), 30);
    // The list runs from oldest to newest. With the hole at x = 0 gone, the second shot at 0.005
    // is now in front.
    EXPECT_NEAR(target->bulletHoles.front()->transform().position().x, 0.005f, 1e-5f);
}

TEST_F(TargetMarksTest, ClearHitsLeavesTheBackerAlone)
{
    vk::SceneObject* board = AddBacker();
    target->RegisterHit(FacePoint(0, 0), TowardsShooter());
    target->RegisterHit(FacePoint(0.05f, 0), TowardsShooter());
    target->ClearHits();
    world.Step();
    EXPECT_TRUE(target->bulletHoles.empty());
    // No children at all means that labels and the group line went along with the holes.
    EXPECT_EQ(target->transform().childCount(), 0);
    EXPECT_FALSE(target->groupLineObject);
    EXPECT_EQ(CountChildren(*board, "BackerHole"), 2);
}

// A strike throws off a short-lived effect beside its lasting mark: chads out of paper, a spark that
// lights steel for a frame or two. Neither belongs to the target, and both are gone within a second.
TEST_F(TargetMarksTest, AStrikeThrowsOffAShortLivedEffect)
{
    // One row for each kind of target: the name of the effect object it throws off, and whether
    // that effect carries a light.
    struct Case {
        bool paper;
        const char* effect;
        bool lights;
    };
    for (const Case& c : {Case{true, "PaperChads", false}, Case{false, "SteelSpark", true}}) {
        SCOPED_TRACE(c.effect);
        TargetDefinition definition;
        definition.scoringMode = c.paper ? TargetScoringMode::RingScore : TargetScoringMode::FlatPoints;
        definition.showImpactMarks = c.paper;
        // The same target is configured again on each pass, so the scoring mode and mark setting
        // alone choose between chads and spark.
        target->ConfigureRuntime(&definition);
        target->RegisterHit(FacePoint(0, 0), TowardsShooter());
        // The effect is looked up under the root, the target's parent. It is there with live
        // particles straight after the hit, before any step.
        vk::Transform* effect = root->transform().Find(c.effect);
        ASSERT_NE(effect, nullptr);
        EXPECT_GT(effect->gameObject().GetComponent<vk::ParticleSystem>()->particleCount(), 0);
        vk::Light* light = effect->gameObject().GetComponentInChildren<vk::Light>();
        EXPECT_EQ(light != nullptr, c.lights);
        // Six steps of 1/60 s. The light must be off by then, but the effect object still has to
        // exist, since the light pointer is read again below.
        world.StepSeconds(0.1, 1 / 60.0);
        if (light) {
            EXPECT_FALSE(light->enabled());
        }
        // This makes about 1.1 s since the strike, by which time the whole object has to be gone,
        // not merely out of particles.
        world.StepSeconds(1.0, 1 / 60.0);
        EXPECT_EQ(root->transform().Find(c.effect), nullptr);
        target->ClearHits();
    }
}

TEST_F(TargetMarksTest, SteelSplashesSitOnThePlateFace)
{
    vk::SceneObject* plate = vk::Primitives::Create(scene(), vk::PrimitiveType::Box, "Plate", &root->transform());
    // The scaled box spans -0.15 to 0.15 in x and 7.99 to 8.01 in z, so the front face the splash
    // must land on is at 7.99.
    plate->transform().SetPosition(vk::Vec3(0, 1, 8));
    plate->transform().SetLocalScale(vk::Vec3(0.3f, 0.3f, 0.02f));
    auto* steel = plate->AddComponent<Target>();
    TargetDefinition definition;
    definition.scoringMode = TargetScoringMode::FlatPoints;
    definition.showImpactMarks = false;
    steel->ConfigureRuntime(&definition);

    // A hit beyond the plate's edge is pulled inside it and onto the front face.
    steel->RegisterHit(vk::Vec3(0.4f, 1, 7.99f), TowardsShooter(), plate->GetComponent<vk::Collider>());
    ASSERT_EQ(steel->bulletHoles.size(), 1u);
    vk::Transform& mark = steel->bulletHoles[0]->transform();
    EXPECT_EQ(mark.gameObject().name(), "SteelImpact");
    // The hit at x = 0.4 lies 0.25 m off the plate. The centre of its mark must end up inside the
    // edge at 0.15, but within 2 cm of it.
    EXPECT_LT(mark.position().x, 0.15f);
    EXPECT_GT(mark.position().x, 0.13f);
    // Front face 7.99, plus an inset of 0.0035 of the 0.02 thickness (0.00007), less a lift of
    // 0.0036, gives about 7.9865.
    EXPECT_NEAR(mark.position().z, 8 - 0.01f + 0.0035f * 0.02f - 0.0036f, 1e-4f);
    // The plate is scaled 0.3 by 0.3 by 0.02, and a child inherits that. Equal lengths on both
    // axes show that the mark undoes the parent's scale and stays round.
    EXPECT_NEAR(WorldSize(mark, 0), 0.01955f, 1e-5f); // 1.7 x 0.0115
    EXPECT_NEAR(WorldSize(mark, 1), 0.01955f, 1e-5f);
    // With showImpactMarks off, a hit leaves its splash but gets no number.
    EXPECT_EQ(steel->transform().Find("HitLabel_1"), nullptr);

    // A round plate (a thin disc-like mesh) keeps the splash inside its circle.
    auto disc = std::make_shared<vk::Mesh>("Disc");
    // Two opposite corners are enough to give the mesh bounds of 0.3 x 0.3 x 0.02. The object
    // stays at the origin unscaled, so local and world coordinates agree.
    disc->SetVertices({vk::Vec3(-0.15f, -0.15f, -0.01f), vk::Vec3(0.15f, 0.15f, 0.01f)});
    vk::SceneObject* round = scene().CreateObject("Round");
    round->AddComponent<vk::MeshFilter>()->SetSharedMesh(disc);
    auto* discRenderer = round->AddComponent<vk::MeshRenderer>();
    vk::Vec3 point(0.3f, 0.3f, -0.1f), normal(0, 0, -1);
    ClampImpactPointToRenderer(*discRenderer, point, normal);
    // The point is pulled in along its own direction to radius 0.138, about (0.098, 0.098).
    // Clamping x and y separately to 0.138 would leave it at radius 0.195, outside the disc.
    EXPECT_NEAR(std::hypot(point.x, point.y), 0.92f * 0.15f, 1e-4f);
    // In depth the point moves from -0.1 to -0.0092, which is 0.8 mm inside the front face at
    // -0.01.
    EXPECT_NEAR(point.z, -(0.01f - 0.0008f), 1e-5f);
    EXPECT_EQ(normal, vk::Vec3(0, 0, -1));
}

TEST_F(TargetMarksTest, GeneratedTexturesHaveTheirShapes)
{
    const auto hole = HitMarkMaterials::GenerateBulletHoleTexture();
    ASSERT_EQ(hole->width(), 64);
    EXPECT_EQ(hole->GetPixel(32, 32), vk::Color(0, 0, 0, 1));
    EXPECT_EQ(hole->GetPixel(0, 0).a, 0);
    const auto splash = HitMarkMaterials::GenerateSteelImpactTexture();
    // Dense dark core, a lighter ring at 0.26 S, nearly nothing in the corners.
    const vk::Color core = splash->GetPixel(32, 32), ring = splash->GetPixel(32, 48), corner = splash->GetPixel(0, 0);
    EXPECT_GT(core.a, 0.9f);
    EXPECT_LT(core.r, 0.3f);
    EXPECT_GT(ring.r, 0.5f);
    EXPECT_LT(corner.a, 0.05f);
    const auto red = HitMarkMaterials::GenerateRedMarkerTexture();
    // The core is plain white in the texture, so any other colour has to come from whatever draws
    // it.
    EXPECT_EQ(red->GetPixel(32, 32), vk::Color(1, 1, 1, 1));
    EXPECT_EQ(red->GetPixel(32, 60).a, 0); // r = 28.5 > 0.33 S
}

// A hole must read on the black rings as on the white paper: some part of it stands out from either.
TEST_F(TargetMarksTest, PaperHolesStandOutOnBlackAndOnWhite)
{
    const auto hole = HitMarkMaterials::GeneratePaperHoleTexture();
    ASSERT_EQ(hole->width(), 64);
    EXPECT_EQ(hole->GetPixel(0, 0).a, 0) << "the quad's corners are clear paper";
    // Near-black and near-white paper. A plain black hole would pass on the white, but differ by
    // only 0.05 on the black.
    for (const float paper : {0.05f, 0.95f}) {
        SCOPED_TRACE(paper);
        float contrast = 0;
        for (int y = 0; y < hole->height(); ++y)
            for (int x = 0; x < hole->width(); ++x) {
                const vk::Color c = hole->GetPixel(x, y);
                // Blends the pixel over the paper and takes the difference, which comes to alpha
                // times |r - paper|. Passing 0.6 needs a pixel above 0.65 for the dark paper and
                // one below 0.35 for the light, so the hole needs both tones.
                contrast = std::max(contrast, std::abs(c.r * c.a + paper * (1 - c.a) - paper));
            }
        EXPECT_GT(contrast, 0.6f);
    }
    EXPECT_LT(hole->GetPixel(32, 32).r, 0.1f) << "dark where the bullet went through";
}

// Numbers of a tight group: each goes to the nearest spot clear of the other numbers and of every hole,
// with a leader line once it is away from its hole.
TEST(HitLabelLayoutTest, NumbersKeepClearOfEachOtherAndOfTheHoles)
{
    using Box = HitLabelLayout::Box;
    using Disc = HitLabelLayout::Disc;
    // Half extents: each number takes up 12 x 18 mm. At the usual spot, 17 mm above the hole, its
    // lower edge is at 8 mm, 4 mm clear of the rim.
    const vk::Vec2 half{0.006f, 0.009f};
    struct Case {
        const char* what;
        vk::Vec2 hole, preferred;
        std::vector<Box> labels;
        std::vector<Disc> holes;
        bool moves, leader;
    };
    // The first disc in each row is the number's own hole. In the last row the disc at y = 0.012
    // reaches up to 0.017, into the box that starts at 0.008, so the usual spot is taken.
    const Case cases[] = {
        {"a lone hole keeps its usual spot", {0, 0}, {0, 0.017f}, {}, {{{0, 0}, 0.004f}}, false, false},
        {"a number already there pushes it aside", {0, 0}, {0, 0.017f}, {{{0, 0.017f}, half}}, {{{0, 0}, 0.004f}}, true, false},
        {"a ring of holes around it pushes it out past them",
         {0, 0},
         {0, 0.017f},
         {},
         {{{0, 0}, 0.004f}, {{0, 0.012f}, 0.005f}, {{0.012f, 0}, 0.005f}, {{-0.012f, 0}, 0.005f}, {{0, -0.012f}, 0.005f},
          {{0.009f, 0.009f}, 0.005f}, {{-0.009f, 0.009f}, 0.005f}, {{0.009f, -0.009f}, 0.005f}, {{-0.009f, -0.009f}, 0.005f}},
         true,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto placed = HitLabelLayout::Place(c.hole, 0.004f, c.preferred, half, c.labels, c.holes);
        // Leaves out the number's own hole, so the check below covers the other holes and the
        // numbers already placed.
        std::vector<Disc> others(c.holes.begin() + 1, c.holes.end());
        EXPECT_EQ(HitLabelLayout::Overlap({placed.centre, half}, c.labels, others), 0);
        // Moving and needing a leader are separate results: the second row moves but stays close
        // enough to do without a line.
        EXPECT_EQ(glm::distance(placed.centre, c.preferred) > 1e-6f, c.moves);
        EXPECT_EQ(placed.needsLeader, c.leader);
    }
    // A leader runs from the hole's rim to the edge of its number.
    vk::Vec2 start, end;
    HitLabelLayout::LeaderEnds({0, 0}, 0.004f, {{0.03f, 0}, half}, start, end);
    // The line starts at the hole's radius, 0.004, and stops at the near edge of the box, 0.03 -
    // 0.006 = 0.024.
    EXPECT_NEAR(start.x, 0.004f, 1e-6f);
    EXPECT_NEAR(end.x, 0.024f, 1e-6f);
    EXPECT_NEAR(end.y, 0, 1e-6f);
}

TEST_F(TargetMarksTest, TheNumbersOfATightGroupDoNotPileUp)
{
    // Ten holes within two centimetres, as a good group in the X ring gives.
    const vk::Vec2 shots[] = {{0, 0},         {0.006f, 0.004f},  {-0.005f, 0.003f}, {0.003f, -0.006f}, {-0.006f, -0.004f},
                              {0.008f, -0.002f}, {-0.002f, 0.008f}, {0.001f, -0.001f}, {-0.008f, 0.001f}, {0.004f, 0.009f}};
    for (const vk::Vec2 p : shots)
        target->RegisterHit(FacePoint(p.x, p.y), TowardsShooter());
    std::vector<vk::Bounds> numbers;
    for (int n = 1; n <= 10; ++n) {
        vk::Transform* label = target->transform().Find("HitLabel_" + std::to_string(n));
        ASSERT_NE(label, nullptr);
        // No magnifier is set, so the labels are inactive here, but their text bounds can still be
        // measured.
        numbers.push_back(label->gameObject().GetComponent<vk::TextMesh>()->bounds());
    }
    for (size_t i = 0; i < numbers.size(); ++i)
        for (size_t j = i + 1; j < numbers.size(); ++j) {
            // Centre distance less both half sizes, per axis. Two boxes are apart if either axis
            // leaves a positive gap: half widths of 0.006 with centres 0.013 apart leave 0.001.
            const vk::Vec3 gap = glm::abs(numbers[i].center - numbers[j].center) - numbers[i].extents - numbers[j].extents;
            EXPECT_TRUE(gap.x > 0 || gap.y > 0) << "numbers " << i + 1 << " and " << j + 1 << " overlap";
        }
    int leaders = 0;
    // Leader lines are children of the target, known by their name's ending. Each match adds one.
    for (vk::Transform* child : target->transform().children())
        leaders += child->gameObject().name().ends_with("_Leader");
    EXPECT_GT(leaders, 0) << "some had to go out of the group";
}

TEST_F(TargetMarksTest, SurfaceMarksShareTheNumberingAndSizeRules)
{
    vk::SceneObject* board = AddBacker();
    auto* backer = board->AddComponent<HitSurface>();
    // The second argument asks for labels and the third marks a backer, so this board shows no
    // numbers while the wall below does.
    backer->ConfigureSurface(HitSizing::BackerDiameterMeters(), false, true, false, 0.02f);
    vk::SceneObject* wall = vk::Primitives::Create(scene(), vk::PrimitiveType::Box, "LeftWall", &root->transform());
    // Half the 0.2 m thickness puts the wall's inner face at x = -6.858, exactly where it is hit
    // below.
    wall->transform().SetPosition(vk::Vec3(-6.958f, 1.5f, 25.146f));
    wall->transform().SetLocalScale(vk::Vec3(0.2f, 3, 50.292f));
    auto* wallSurface = wall->AddComponent<HitSurface>();
    wallSurface->ConfigureSurface(0.035f, true, false, false, 0.02f);

    target->RegisterHit(FacePoint(0, 0), TowardsShooter());
    target->RegisterHit(FacePoint(0.01f, 0), TowardsShooter());
    target->RegisterHit(FacePoint(0.02f, 0), TowardsShooter());
    // At x = 0.4 the shot misses the paper, whose half width is about 0.27, but still strikes the
    // board, which reaches to 0.41. The z is the board's front face.
    backer->RegisterHit(vk::Vec3(0.4f, CenterY, FaceZ + 0.009f), TowardsShooter());
    wallSurface->RegisterHit(vk::Vec3(-6.858f, 1, 10), vk::Vec3(1, 0, 0));

    vk::Transform* backerMark = board->transform().Find("HitMarker");
    ASSERT_NE(backerMark, nullptr);
    // The backer size is 1.5 times the bullet: 1.5 x 0.0115 = 0.01725.
    EXPECT_NEAR(WorldSize(*backerMark, 0), 0.01725f, 1e-5f);
    // Labels number on across surfaces: three paper holes, the backer mark, then the wall's.
    vk::Transform* wallMark = wall->transform().Find("HitMarker");
    ASSERT_NE(wallMark, nullptr);
    EXPECT_NEAR(WorldSize(*wallMark, 0), 0.03f, 1e-5f);
    EXPECT_NEAR(WorldSize(*wallMark, 1), 0.03f, 1e-5f);
    // The backer's mark uses up number 4 although it shows no label, while the holes the paper
    // shots punched in the board use up none.
    ASSERT_NE(wall->transform().Find("HitLabel_5"), nullptr);

    // A 0.035 m marker on a backer is capped at 0.045 m.
    backer->ConfigureSurface(0.035f, false, true, false, 0);
    // The old mark has to be really gone before the next hit, or the lookup by name could return
    // it instead of the new one.
    backer->ClearHits();
    world.Step();
    backer->RegisterHit(vk::Vec3(0.3f, CenterY, FaceZ + 0.009f), TowardsShooter());
    // The wall was given the same 0.035 and came out at 0.03, so the size limit depends on the
    // kind of surface.
    EXPECT_NEAR(WorldSize(*board->transform().Find("HitMarker"), 0), 0.045f, 1e-5f);
}

TEST_F(TargetMarksTest, TheMagnifierRevealsLabelsAndTheGroupLine)
{
    vk::SceneObject* wall = vk::Primitives::Create(scene(), vk::PrimitiveType::Box, "Wall", &root->transform());
    auto* surface = wall->AddComponent<HitSurface>();
    surface->ConfigureSurface(0, true, false, false, 0);
    surface->RegisterHit(vk::Vec3(0, 0, -0.5f), TowardsShooter());
    auto* plainSurface = vk::Primitives::Create(scene(), vk::PrimitiveType::Box, "Floor", &root->transform())->AddComponent<HitSurface>();
    // This surface is never configured, so it runs on its defaults: no label, but it still takes
    // number 2. That makes the target's first hit number 3.
    plainSurface->RegisterHit(vk::Vec3(0, 0.5f, 0), vk::Vec3(0, 1, 0));
    target->RegisterHit(FacePoint(0, 0), TowardsShooter());
    target->RegisterHit(FacePoint(0.05f, 0), TowardsShooter());
    world.Step();

    // Marks and the group line are hidden by switching off their renderer, labels by deactivating
    // the whole object, hence the two kinds of check.
    auto markerShown = [](vk::Transform* t) { return t->gameObject().GetComponent<vk::Renderer>()->enabled(); };
    EXPECT_FALSE(markerShown(wall->transform().Find("HitMarker"))) << "labelled marks wait for the magnifier";
    EXPECT_TRUE(markerShown(plainSurface->transform().Find("HitMarker")));
    EXPECT_TRUE(markerShown(target->transform().Find("BulletHole")));
    EXPECT_FALSE(target->transform().Find("HitLabel_3")->gameObject().activeSelf());
    EXPECT_FALSE(markerShown(target->transform().Find("GroupLine")));

    vk::SceneObject* cameraObject = scene().CreateObject("MagnifierCamera");
    cameraObject->transform().SetPosition(vk::Vec3(0, CenterY, 1));
    // The camera is shared state that outlives this test. The fixture's SetUp sets it back to
    // null, so later tests start without a magnifier.
    HitVisibility::SetMagnifierCamera(cameraObject->AddComponent<vk::Camera>());
    // Visibility and the turn towards the camera are checked after a step, not straight after the
    // camera is set.
    world.Step();
    EXPECT_TRUE(markerShown(wall->transform().Find("HitMarker")));
    EXPECT_TRUE(markerShown(target->transform().Find("GroupLine")));
    vk::Transform* label = target->transform().Find("HitLabel_3");
    ASSERT_TRUE(label->gameObject().activeSelf());
    // Turned so its readable side (-z) faces the camera.
    const vk::Vec3 toCamera = glm::normalize(cameraObject->transform().position() - label->position());
    // A dot product of -1 means the label's forward axis points directly away from the camera.
    EXPECT_NEAR(glm::dot(label->forward(), toCamera), -1, 1e-3f);
}

} // namespace
} // namespace velkaro::test
