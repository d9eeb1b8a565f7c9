// Ring scoring with the bullet's edge rule, flat points, X count, group and its display strings.
#include "TargetFixture.h"

#include "Targets/TargetSystem.h"

#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"

namespace velkaro::test {
namespace {

// Places hits on targets at chosen points and compares the outcome with figures worked out by
// hand. A hit goes through CalculateScore when only its value matters, or through RegisterHit when
// its effects do; the results are then read back from the score component, from a callback's list
// or from the scene. Hits pile up in the score component, so their order within a test matters
// until ResetScore starts a new round. The rows below sit close to the ring edges, since a wrong
// radius or bullet allowance shows there first.
struct RingCase {
    const char* name;
    vk::Vec2 offset; // metres from the face centre
    int score;
    bool isX;
};

// Default rings with a 0.0115 m bullet: a ring counts when r <= radius + 0.00575.
const RingCase RingCases[] = {
    {"centre", {0, 0}, 10, true},
    {"X ring edge touched", {0.027f, 0}, 10, true},      // 0.0215265 + 0.00575 = 0.0272765
    {"just outside X", {0.0273f, 0}, 10, false},
    {"nine ring, vertical", {0, 0.076f}, 9, false},      // 0.070358 + 0.00575 = 0.076108
    {"eight ring, diagonal", {0.06f, -0.06f}, 8, false}, // r = 0.08485
    {"five ring edge", {0.2555f, 0}, 5, false},          // 0.249936 + 0.00575 = 0.255686
    {"beyond the five ring", {0.2557f, 0}, 0, false},
    {"paper corner", {-0.26f, 0.3f}, 0, false},
};

TEST_F(TargetFixture, RingScoresFollowTheBulletEdgeRule)
{
    for (const RingCase& c : RingCases) {
        // Both start at values a miss must overwrite: no row expects -1, and every row outside the
        // X ring expects false, so an output left untouched fails.
        int score = -1;
        bool isX = true;
        target->CalculateScore(FacePoint(c.offset.x, c.offset.y), score, isX);
        EXPECT_EQ(score, c.score) << c.name;
        EXPECT_EQ(isX, c.isX) << c.name;
    }
}

TEST_F(TargetFixture, HitsAddScoreXCountAndDisplayStrings)
{
    // The three hits score 10 with an X, 9 and 0. The last lies just past the five ring's reach of
    // 0.255686 m, so the total is 19 with one X.
    target->RegisterHit(FacePoint(0, 0), TowardsShooter());
    target->RegisterHit(FacePoint(0.05f, 0), TowardsShooter());
    target->RegisterHit(FacePoint(0.2557f, 0), TowardsShooter());
    EXPECT_EQ(scores->Score, 19);
    EXPECT_EQ(scores->XCount, 1);
    EXPECT_EQ(scores->DisplayScore(), "19 (1X)");

    scores->ResetScore();
    scores->AddScore(47);
    // The bare number also shows that the reset cleared the X count, as a count above zero adds a
    // suffix.
    EXPECT_EQ(scores->DisplayScore(), "47");
    // An X worth no points raises the X count alone, so 47 stays 47.
    scores->AddScore(0, true);
    scores->AddScore(0, true);
    EXPECT_EQ(scores->DisplayScore(), "47 (2X)");
}

TEST_F(TargetFixture, GroupIsTheWidestPairInInches)
{
    target->RegisterHit(FacePoint(0, 0), TowardsShooter());
    // A single hit has no pair to measure: the width is zero and there is no group, yet the text
    // is "0.0" and not the dash of a spoiled group.
    EXPECT_FLOAT_EQ(scores->GroupInches, 0);
    EXPECT_FALSE(scores->HasGroup());
    EXPECT_EQ(scores->DisplayGroup(), "0.0");

    target->RegisterHit(FacePoint(0.0254f, 0), TowardsShooter());
    target->RegisterHit(FacePoint(0, 0.0508f), TowardsShooter());
    // The hits are at (0, 0), (1, 0) and (0, 2) inches, so the widest pair is the last two: sqrt(1
    // + 4) = 2.236, shown with one decimal.
    EXPECT_NEAR(scores->GroupInches, 2.236f, 0.002f);
    EXPECT_EQ(scores->DisplayGroup(), "2.2");

    // The endpoints are the second and third hits, in the target's own (scaled, mirrored) frame.
    vk::Vec2 a, b;
    ASSERT_TRUE(scores->TryGetGroupEndpoints(a, b));
    // Endpoints are fractions of the paper, so multiplying by its width gives metres. The sign of
    // x is dropped because the frame is mirrored.
    EXPECT_NEAR(std::abs(a.x) * TargetPaperWidthMeters, 0.0254f, 1e-5f);
    EXPECT_NEAR(a.y, 0, 1e-5f);
    EXPECT_NEAR(b.x, 0, 1e-5f);
    EXPECT_NEAR(b.y * TargetPaperHeightMeters, 0.0508f, 1e-5f);

    // The group line spans them on the face and stays hidden without the magnifier.
    vk::SceneObject* line = target->groupLineObject.Get();
    ASSERT_NE(line, nullptr);
    // The length is compared in the target's own frame, the one a and b are in, not in metres.
    EXPECT_NEAR(line->transform().localScale().x, glm::length(b - a), 1e-5f);
    world.Step();
    EXPECT_FALSE(line->GetComponent<vk::Renderer>()->enabled());
}

// The group is kept up to date hit by hit: after each hit it is the widest pair so far (the earliest
// of equally wide pairs), and a reset forgets the previous round's width.
TEST_F(TargetFixture, GroupFollowsEachHitAndStartsAfreshAfterAReset)
{
    struct Step {
        vk::Vec2 hit;
        float inches;
        vk::Vec2 a, b; // the group's endpoints afterwards
    };
    const float in = 0.0254f;
    // The last row is measured from (1, 1) to (-2, 0): sqrt(9 + 1) = 3.162, which beats the 3
    // inches from (1, 0).
    const Step steps[] = {
        {{0, 0}, 0, {0, 0}, {0, 0}},
        {{1 * in, 0}, 1, {0, 0}, {1, 0}},
        {{0.5f * in, 0}, 1, {0, 0}, {1, 0}},     // inside: no change
        {{0, 1 * in}, 1.414214f, {1, 0}, {0, 1}}, // the new hit makes a wider pair with an old one
        {{1 * in, 1 * in}, 1.414214f, {0, 0}, {1, 1}}, // as wide, with the earliest first hit: it takes over
        {{-2 * in, 0}, 3.162278f, {1, 1}, {-2, 0}},
    };
    // The second round repeats the same hits, so it gives the same widths only if the reset
    // dropped every earlier one.
    for (int round = 0; round < 2; ++round) {
        for (const Step& step : steps) {
            // The first argument is in metres and sets the width. The second is the position
            // handed back as an endpoint, given in inches here so that it compares directly with
            // the table.
            scores->RegisterHit(step.hit, step.hit / in);
            EXPECT_NEAR(scores->GroupInches, step.inches, 1e-4f) << step.hit.x / in << "," << step.hit.y / in;
            vk::Vec2 a, b;
            if (scores->TryGetGroupEndpoints(a, b)) {
                EXPECT_NEAR(glm::length(a - step.a), 0, 1e-4f);
                EXPECT_NEAR(glm::length(b - step.b), 0, 1e-4f);
            }
        }
        scores->ResetScore();
    }
}

TEST_F(TargetFixture, AnOffTargetShotSpoilsTheGroupForTheRound)
{
    target->RegisterHit(FacePoint(0, 0), TowardsShooter());
    target->RegisterHit(FacePoint(0.03f, 0), TowardsShooter());
    ASSERT_TRUE(scores->HasGroup());
    // The first two hits had made a group. After this miss a further hit on the paper must not
    // bring it back.
    scores->RegisterOffTargetShot();
    target->RegisterHit(FacePoint(0.1f, 0), TowardsShooter());
    EXPECT_FALSE(scores->HasGroup());
    EXPECT_EQ(scores->DisplayGroup(), "-");
    // Starting from ones shows that the failed call writes zeros into both outputs and does not
    // leave them as they were.
    vk::Vec2 a(1), b(1);
    EXPECT_FALSE(scores->TryGetGroupEndpoints(a, b));
    EXPECT_EQ(a, vk::Vec2(0));
    EXPECT_FALSE(target->groupLineObject->activeSelf());

    scores->ResetScore();
    EXPECT_EQ(scores->DisplayGroup(), "0.0");
    EXPECT_EQ(scores->Score, 0);
    EXPECT_TRUE(scores->hitPositions.empty());
}

TEST_F(TargetFixture, FlatPointsCallbacksAndRingTables)
{
    TargetDefinition steel;
    steel.scoringMode = TargetScoringMode::FlatPoints;
    steel.flatScore = 25;
    steel.countFlatScoreAsX = true;
    target->ConfigureRuntime(&steel);
    int score = 0;
    bool isX = false;
    // This point is 0.283 m from the centre, beyond the five ring's reach, so rings would give 0;
    // 25 can only come from the flat score.
    target->CalculateScore(FacePoint(0.2f, 0.2f), score, isX);
    EXPECT_EQ(score, 25);
    EXPECT_TRUE(isX);

    // A plinking callback scores its own value, never X.
    std::vector<int> reported;
    // An X would be reported as 1040. The steel definition still counts flat hits as X, so a plain
    // 40 shows that the callback does not take that over.
    target->ConfigureReactiveTargetState(3, 40, [&](Target*, int s, bool x) { reported.push_back(s + (x ? 1000 : 0)); });
    target->RegisterHit(FacePoint(0, 0), TowardsShooter());
    EXPECT_EQ(reported, std::vector<int>{40});
    EXPECT_EQ(target->ReactiveTargetIndex(), 3);

    // Ring tables of different lengths use the shorter; absent tables fall back to flat points.
    TargetDefinition paper;
    target->ConfigureRuntime(&paper);
    target->points = 7;
    // Only the pairs 0.01 with 3 and 0.02 with 2 count. With the bullet's 0.00575 m the second
    // ring reaches 0.02575 m: 0.03 misses it, while 0.02 is past the first ring's 0.01575 and
    // scores 2.
    Target::ConfigureScoring(std::vector<float>{0.01f, 0.02f, 0.03f}, std::vector<int>{3, 2});
    target->CalculateScore(FacePoint(0.03f, 0), score, isX);
    EXPECT_EQ(score, 0);
    target->CalculateScore(FacePoint(0.02f, 0), score, isX);
    EXPECT_EQ(score, 2);
    Target::ConfigureScoring(std::nullopt, std::nullopt);
    target->CalculateScore(FacePoint(0.02f, 0), score, isX);
    EXPECT_EQ(score, 7);
}

TEST_F(TargetFixture, HostageShoulderHitsRedirectToTheNearestPlate)
{
    Target* plate = CreatePaperTarget("HostageSteel_Target", vk::Vec3(0, CenterY, FaceZ + 0.5f));
    // Unit scale makes the collider size below read directly in metres, which gives the 0.1 m half
    // size.
    plate->transform().SetLocalScale(vk::Vec3(1));
    plate->GetComponent<vk::BoxCollider>()->SetSize(vk::Vec3(0.2f, 0.2f, 0.02f));
    Target* farPlate = CreatePaperTarget("HostageSteel_Target", vk::Vec3(3, CenterY, FaceZ + 0.5f));
    // The hostage stands 0.6 m from the plate along z, so a redirected hit is matched by its place
    // across the face and not by depth.
    Target* hostage = CreatePaperTarget("HostageSteel", vk::Vec3(0, CenterY + 0.3f, FaceZ - 0.1f));
    TargetDefinition steel;
    steel.scoringMode = TargetScoringMode::FlatPoints;
    steel.showImpactMarks = false;
    for (Target* t : {plate, farPlate, hostage})
        t->ConfigureRuntime(&steel);
    std::vector<std::string> struck;
    auto record = [&](Target* t, int, bool) { struck.push_back(t->gameObject()->name()); };
    plate->ConfigureReactiveTargetState(0, 10, record);
    hostage->ConfigureReactiveTargetState(1, 0, record);

    // Inside the plate's outline (0.1 m half size) plus 3.5 mm: the plate scores.
    hostage->RegisterHit(vk::Vec3(0.103f, CenterY, FaceZ - 0.1f), TowardsShooter());
    // Beyond the margin: the hostage itself.
    hostage->RegisterHit(vk::Vec3(0.105f, CenterY + 0.2f, FaceZ - 0.1f), TowardsShooter());
    EXPECT_EQ(struck, (std::vector<std::string>{"HostageSteel_Target", "HostageSteel"}));

    // An inactive nearest plate redirects nothing.
    plate->gameObject()->SetActive(false);
    // The point is in the middle of the plate's outline, so only the plate being inactive can
    // leave this hit with the hostage.
    hostage->RegisterHit(vk::Vec3(0, CenterY, FaceZ - 0.1f), TowardsShooter());
    EXPECT_EQ(struck.back(), "HostageSteel");
}

TEST_F(TargetFixture, BurstParticleCountFollowsTheScale)
{
    struct BurstCase {
        float scale;
        int particles;
    };
    // The counts fit 70 particles per unit of scale, held between 20 and 160: 0.35 gives 24.5 and
    // counts as 24, 0.1 gives 7 and is raised to 20, 3.0 gives 210 and is cut to 160.
    for (const BurstCase c : {BurstCase{0.35f, 24}, BurstCase{0.1f, 20}, BurstCase{1.0f, 70}, BurstCase{3.0f, 160}}) {
        Target* melon = CreatePaperTarget("Melon", vk::Vec3(0, 1, 5));
        TargetDefinition definition;
        definition.scoringMode = TargetScoringMode::FlatPoints;
        definition.explodeOnHit = true;
        definition.showImpactMarks = false;
        definition.keepTargetOnHit = false;
        definition.explosionScale = c.scale;
        melon->ConfigureRuntime(&definition);
        melon->RegisterHit(vk::Vec3(0, 1, 5), TowardsShooter());
        EXPECT_FALSE(melon->gameObject()->activeSelf()) << c.scale;
        vk::SceneObject* burst = scene().Find("TargetExplosion");
        ASSERT_NE(burst, nullptr);
        auto* particles = burst->GetComponent<vk::ParticleSystem>();
        ASSERT_EQ(particles->bursts.size(), 1u);
        EXPECT_EQ(particles->bursts[0].count, c.particles) << c.scale;
        EXPECT_EQ(particles->maxParticles, c.particles);
        world.Step();
        EXPECT_EQ(particles->particleCount(), c.particles) << c.scale;
        EXPECT_EQ(burst->transform().position(), vk::Vec3(0, 1, 5 - 0.02f));
        // Running past the burst's lifetime also clears it for the next row, where Find by name
        // could otherwise return the old one.
        world.StepSeconds(1.6);
        EXPECT_EQ(scene().Find("TargetExplosion"), nullptr) << "destroyed after 1.5 s";
    }
}

TEST_F(TargetFixture, LaneSystemDecidesHoleSizeAndWhetherTheTargetStays)
{
    auto* lane = root->AddComponent<TargetSystem>();
    lane->bulletHoleSize = 0.02f;
    lane->KeepTargetOnHit = false;
    int down = 0;
    lane->TargetDown.Add([&](Target*) { ++down; });
    target->Configure(lane);
    int score = 0;
    bool isX = false;
    // With the default bullet the X ring would reach only 0.0272765 m, so an X here shows that the
    // lane's hole size is in use.
    target->CalculateScore(FacePoint(0.031f, 0), score, isX); // 0.0215 + 0.01 covers it
    EXPECT_TRUE(isX);
    target->RegisterHit(FacePoint(0, 0), TowardsShooter());
    EXPECT_EQ(down, 1);
    EXPECT_FALSE(target->gameObject()->activeSelf());
}

TEST_F(TargetFixture, EnsureColliderBoxesTheRenderersOrFallsBackToAUnitBox)
{
    vk::SceneObject* melon = vk::Primitives::Create(scene(), vk::PrimitiveType::Sphere, "Melon");
    // The primitive's own collider has to be gone at once, so that EnsureCollider finds none and
    // must build the box.
    scene().DestroyImmediate(melon->GetComponent<vk::SphereCollider>());
    melon->transform().SetPosition(vk::Vec3(1, 2, 3));
    melon->transform().SetLocalScale(vk::Vec3(0.3f));
    melon->AddComponent<Target>()->EnsureCollider();
    auto* box = melon->GetComponent<vk::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_NEAR(box->size().x, 1, 1e-4f); // the renderer's bounds, in the target's own units
    EXPECT_NEAR(glm::length(box->center()), 0, 1e-4f);

    // With no renderer to measure, the box falls back to a cube of 0.6 on each side.
    vk::SceneObject* bare = scene().CreateObject("Bare");
    bare->AddComponent<Target>()->EnsureCollider();
    EXPECT_EQ(bare->GetComponent<vk::BoxCollider>()->size(), vk::Vec3(0.6f));
}

} // namespace
} // namespace velkaro::test
