#pragma once
// A headless scene with a score system and a paper target face (the range's 21 x 24 in paper, centre at
// (0, 1.5, 10), its forward axis towards the shooter) for target and shot-resolution tests.
#include "support/LogCapture.h"
#include "support/TestWorld.h"

#include "Content/ShotLaunchTemplate.h"
#include "Content/TargetDefinition.h"
#include "Targets/HitIndex.h"
#include "Targets/HitSizing.h"
#include "Targets/HitVisibility.h"
#include "Targets/ScoreSystem.h"
#include "Targets/Target.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

#include <gtest/gtest.h>

namespace velkaro::test {

class TargetFixture : public ::testing::Test {
protected:
    static constexpr float FaceZ = 10;
    static constexpr float CenterY = 1.5f;

    void SetUp() override
    {
        // The bullet is exactly 0.0115 m across.
        ShotLaunchTemplate launch;
        launch.bulletDiameterMeters = 0.0115f;
        HitSizing::Configure(launch);
        HitIndex::Reset();
        HitVisibility::SetMagnifierCamera(nullptr);
        Target::ConfigureScoring(BuildBullseyeRingRadiiMeters(), BuildBullseyeRingScores());
        root = scene().CreateObject("Root");
        scores = root->AddComponent<ScoreSystem>();
        target = CreatePaperTarget("RangeTarget", vk::Vec3(0, CenterY, FaceZ));
    }

    void TearDown() override { Target::ConfigureScoring(std::nullopt, std::nullopt); }

    vk::Scene& scene() { return world.scene(); }

    // A quad face with a thin box collider, as the range builds it.
    Target* CreatePaperTarget(const std::string& name, vk::Vec3 center)
    {
        vk::SceneObject* face = scene().CreateObject(name, &root->transform());
        face->AddComponent<vk::MeshFilter>()->SetSharedMesh(vk::Primitives::GetMesh(vk::PrimitiveType::Quad));
        face->AddComponent<vk::MeshRenderer>();
        face->AddComponent<vk::BoxCollider>()->SetSize(vk::Vec3(1, 1, 0.02f));
        face->transform().SetPosition(center);
        face->transform().SetRotation(vk::math::LookRotation(vk::Vec3(0, 0, -1)));
        face->transform().SetLocalScale(vk::Vec3(TargetPaperWidthMeters, TargetPaperHeightMeters, 1));
        auto* t = face->AddComponent<Target>();
        t->ConfigureRuntime(nullptr);
        return t;
    }

    // A point on the face `dx`, `dy` metres from its centre (world x to the shooter's right).
    static vk::Vec3 FacePoint(float dx, float dy) { return vk::Vec3(dx, CenterY + dy, FaceZ); }
    static vk::Vec3 TowardsShooter() { return vk::Vec3(0, 0, -1); }

    int CountChildren(const vk::SceneObject& object, std::string_view prefix) const
    {
        int n = 0;
        for (vk::Transform* child : object.transform().children())
            if (child->gameObject().name().rfind(prefix, 0) == 0 && !child->gameObject().IsDestroyPending())
                ++n;
        return n;
    }

    vk::test::LogCapture log; // hits log diagnostic lines; keep them out of the test output
    vk::test::TestWorld world;
    vk::SceneObject* root = nullptr;
    ScoreSystem* scores = nullptr;
    Target* target = nullptr;
};

} // namespace velkaro::test
