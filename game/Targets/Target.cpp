/*
 * Carries a strike on a target from scoring to its visible traces. RegisterHit may first pass the
 * hit on to a hostage's plate; otherwise it works out the score, feeds the ScoreSystem, tells the
 * callback, leaves marks and effects, and finally takes the target down unless it is to stay.
 * Marks are children of what they were made on, so they move with it, and they are found again by
 * name: their name prefixes tie together creation, label layout, the search for a struck part and
 * ClearHits. Lists of marks with a limit drop the oldest ones first.
 */
#include "Targets/Target.h"

#include "Content/IdText.h"
#include "Content/TargetDefinition.h"
#include "Targets/HitIndex.h"
#include "Targets/HitLabelLayout.h"
#include "Targets/HitMarkMaterials.h"
#include "Targets/HitSizing.h"
#include "Targets/HitVisibility.h"
#include "Targets/ImpactEffects.h"
#include "Targets/ScoreSystem.h"
#include "Targets/TargetSystem.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace velkaro {

namespace {

constexpr const char* Tag = "Target";
// Applies to targets that have no TargetSystem to give a limit.
constexpr int DefaultMaxBulletHoles = 30;
constexpr int MinSteelMarkLimit = 120;

std::string Vec3Text(vk::Vec3 v) { return vk::Format("({0:0.00}, {1:0.00}, {2:0.00})", v.x, v.y, v.z); }

void Diagnostic(const std::string& message)
{
    if (Target::DebugHitLogging)
        vk::Log::Info(Tag, message);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix)
{
    // The length test comes first, so a text shorter than the prefix does not match on a part of
    // it.
    return text.size() >= prefix.size() && IdsMatch(text.substr(0, prefix.size()), prefix);
}

// Names of marks that a search for the struck part must not mistake for the part itself.
bool IsMarkName(std::string_view name)
{
    // SpawnSteelImpactMark skips renderers with these names; a new kind of mark with a renderer
    // needs its prefix here, or later marks could be attached to it.
    for (std::string_view prefix : {"BulletHole", "SteelImpact", "HitMarker", "HitLabel_", "BackerHole", "GroupLine"})
        if (StartsWithIgnoringCase(name, prefix))
            return true;
    return false;
}

vk::Vec3 AbsScale(const vk::Transform& t) { return glm::abs(t.lossyScale()); }

// The face's own x and y in metres, as scoring measures them (its local frame times its scale).
vk::Vec2 FaceScale(const vk::Transform& face)
{
    const vk::Vec3 s = AbsScale(face);
    // The lower bound keeps the divisions by this scale in KeepHitLabelClear finite when a face is
    // flattened to nothing.
    return {std::max(s.x, 1e-4f), std::max(s.y, 1e-4f)};
}

// A number's box on the face, in face metres.
bool LabelBox(vk::SceneObject& label, vk::Vec2 scale, HitLabelLayout::Box& box)
{
    auto* text = label.GetComponent<vk::TextMesh>();
    if (!text)
        return false;
    const vk::Bounds bounds = text->mesh().bounds();
    const vk::Vec3 size = glm::abs(label.transform().lossyScale());
    // The label's position is in the target's units and takes the face's scale, while the text
    // bounds are in the label's own units and take the label's scale. The label's rotation is left
    // out, so the box fits a number lying unturned on the face.
    box.centre = vk::Vec2(label.transform().localPosition()) * scale + vk::Vec2(bounds.center) * vk::Vec2(size);
    box.halfSize = vk::Vec2(bounds.extents) * vk::Vec2(size);
    return true;
}

// The dark hole and the hole with its torn rim, as shares of the hole quad's side. A number may touch
// its own hole's rim (it sits beside it), never another hole's.
constexpr float HoleShare = 0.32f, HoleRimShare = 0.45f;

// Look rotation with a fallback up axis when the wanted one is degenerate or nearly parallel.
vk::Quat LookWithUp(vk::Vec3 forward, vk::Vec3 up, vk::Vec3 fallbackUp)
{
    if (glm::dot(forward, forward) <= 1e-8f)
        forward = vk::math::Forward;
    forward = glm::normalize(forward);
    // A dot product above 0.98 means the two are within about 11 degrees of one line, where the
    // roll of the look rotation becomes unstable.
    if (glm::dot(up, up) <= 1e-4f || std::abs(glm::dot(forward, glm::normalize(up))) > 0.98f)
        up = fallbackUp;
    return vk::math::LookRotation(forward, up);
}

// A renderer's mesh bounds in its own frame: the mesh of a MeshFilter, else none.
bool TryGetLocalMeshBounds(const vk::Renderer& renderer, vk::Bounds& bounds)
{
    const auto* filter = renderer.GetComponent<vk::MeshFilter>();
    if (!filter || !filter->sharedMesh())
        return false;
    bounds = filter->sharedMesh()->bounds();
    return true;
}

} // namespace

void Target::ConfigureRuntime(const TargetDefinition* definition)
{
    // Without a definition the present settings and callback stay as they are, and just the
    // collider is ensured.
    if (definition) {
        points = std::max(definition->flatScore, 0);
        useRingScoring = definition->scoringMode == TargetScoringMode::RingScore;
        explosionScale = std::max(definition->explosionScale, 0.05f);
        keepTargetOnHit = definition->keepTargetOnHit;
        showImpactMarks = definition->showImpactMarks;
        explodeOnHit = definition->explodeOnHit;
        countFlatScoreAsX = definition->countFlatScoreAsX;
        explosionColor = definition->explosionColor;
        reactiveTargetIndex = -1;
        reactiveTargetHitScore = 0;
        // Drops the callback of an earlier use, so a target set up from a plain definition goes
        // back to its own scoring.
        hitScoredCallback = nullptr;
    }
    EnsureCollider();
}

void Target::ConfigureRuntime(const TargetDefinition* definition, int targetIndex, int hitScore, HitScoredCallback hitCallback)
{
    // The order matters: the shorter overload clears the reactive index, score and callback, which
    // are then filled in.
    ConfigureRuntime(definition);
    ConfigureReactiveTargetState(targetIndex, hitScore, std::move(hitCallback));
}

void Target::ConfigureReactiveTargetState(int targetIndex, int hitScore, HitScoredCallback hitCallback)
{
    reactiveTargetIndex = targetIndex;
    reactiveTargetHitScore = std::max(hitScore, 0);
    hitScoredCallback = std::move(hitCallback);
}

void Target::Configure(TargetSystem* system)
{
    targetSystem = system;
    EnsureCollider();
}

void Target::ConfigureScoring(std::optional<std::vector<float>> radiiMeters, std::optional<std::vector<int>> scores)
{
    // Leaving out either list makes CalculateScore fall back to the flat score, even with ring
    // scoring switched on.
    ringRadiiMeters = std::move(radiiMeters);
    ringScores = std::move(scores);
}

bool Target::IsHostageName(std::string_view name) { return IdsMatch(name, "HostageSteel"); }

bool Target::IsHostagePlateName(std::string_view name) { return IdsMatch(name, "HostageSteel_Target"); }

bool Target::Owns(const vk::SceneObject& object) const
{
    return &object == gameObject() || object.transform().IsChildOf(transform());
}

float Target::BulletDiameter() const
{
    // The system's hole size, when positive, is also the diameter used for scoring, so changing it
    // shifts which ring a borderline hit gets.
    if (const TargetSystem* system = targetSystem.Get(); system && system->bulletHoleSize > 0)
        return system->bulletHoleSize;
    return HitSizing::BulletDiameterMeters();
}

vk::Vec3 Target::MarkNormal(vk::Vec3 normal) const
{
    // A normal too short to trust is replaced by the target's forward direction, so the marks
    // still get a usable facing.
    return glm::dot(normal, normal) <= 0.001f ? transform().forward() : glm::normalize(normal);
}

void Target::RegisterHit(vk::Vec3 point, vk::Vec3 normal, vk::Collider* hitCollider)
{
    Diagnostic(vk::Format("RegisterHit at {0} normal {1} on {2}", Vec3Text(point), Vec3Text(normal), gameObject()->name()));
    // Comes before any scoring: when the plate takes the hit, this target must add no points or
    // marks of its own.
    if (TryRedirectHostageShoulderHit(point, normal))
        return;

    int score = 0;
    bool isX = false;
    CalculateScore(point, score, isX);

    // Looked up at each hit. Without a ScoreSystem the hit still reaches the callback and leaves
    // its marks.
    if (ScoreSystem* scores = scene().FindObjectOfType<ScoreSystem>()) {
        scores->AddScore(score, isX);
        const vk::Vec3 local = transform().InverseTransformPoint(point);
        const vk::Vec3 scale = AbsScale(transform());
        // The group is measured in metres, but the line is drawn among the target's children, so
        // both forms are stored. At scale 2 a local x of 0.1 is recorded as 0.2 and 0.1.
        scores->RegisterHit(vk::Vec2(local.x * scale.x, local.y * scale.y), vk::Vec2(local.x, local.y));
        UpdateGroupLine(*scores);
    }

    // Runs while the target is still active, before its marks are made and before TakeDown.
    if (hitScoredCallback)
        hitScoredCallback(this, score, isX);

    if (showImpactMarks) {
        SpawnBulletHole(HitIndex::Next(), point, normal);
        TrySpawnBackerHole(point, normal);
        // Hung on the target's parent, because TakeDown may deactivate this node in the same call
        // and would hide the chads with it.
        ImpactEffects::SpawnPaperChads(scene(), transform().parent(), point, MarkNormal(normal));
    } else if (!explodeOnHit) {
        SpawnSteelImpactMark(point, normal, hitCollider);
        ImpactEffects::SpawnSteelSpark(scene(), transform().parent(), point, MarkNormal(normal));
    }

    // Exploding targets go down whatever keepTargetOnHit says.
    if (explodeOnHit) {
        SpawnExplosion(point, normal);
        TakeDown();
        return;
    }
    const TargetSystem* system = targetSystem.Get();
    // The target stays up if its own setting allows it and the system agrees; without a system its
    // own setting decides alone.
    if (!(keepTargetOnHit && (!system || system->KeepTargetOnHit)))
        TakeDown();
}

void Target::CalculateScore(vk::Vec3 point, int& score, bool& isX) const
{
    // A callback takes precedence over rings and flat points: the score is the one given for this
    // reactive target, and it is not an X.
    if (hitScoredCallback) {
        isX = false;
        score = std::max(reactiveTargetHitScore, 0);
        return;
    }
    if (useRingScoring && ringRadiiMeters && ringScores && !ringRadiiMeters->empty() && !ringScores->empty()) {
        const vk::Vec3 local = transform().InverseTransformPoint(point);
        const vk::Vec3 scale = AbsScale(transform());
        const float r = std::hypot(local.x * scale.x, local.y * scale.y);
        // A hit counts for a ring as soon as the bullet's edge touches it. With a 0.009 m bullet
        // and a ring radius of 0.04, a centre at 0.043 still scores, since the limit is 0.0445.
        const float halfBullet = std::max(BulletDiameter() / 2, 0.0f);
        // Lists of unequal length are read up to the end of the shorter one.
        const size_t rings = std::min(ringRadiiMeters->size(), ringScores->size());
        // The first ring that reaches the hit wins, so the radii must run from the innermost
        // outwards; the first entry is the X ring.
        for (size_t i = 0; i < rings; ++i)
            if (r <= (*ringRadiiMeters)[i] + halfBullet) {
                score = (*ringScores)[i];
                isX = i == 0;
                return;
            }
        // Outside the last ring the hit is worth nothing; the flat points do not step in.
        score = 0;
        isX = false;
        return;
    }
    score = points;
    isX = countFlatScoreAsX && points > 0;
}

bool Target::TryRedirectHostageShoulderHit(vk::Vec3 point, vk::Vec3 normal)
{
    if (!IsHostageName(gameObject()->name()))
        return false;
    std::vector<Target*> targets;
    // Inactive targets are searched too, so a plate that is already down can be the nearest one.
    // The check after the loop then refuses it and the hit stays with the hostage.
    transform().root().gameObject().GetComponentsInChildren<Target>(targets, true);
    Target* plate = nullptr;
    float best = 0;
    for (Target* t : targets) {
        if (t == this || !IsHostagePlateName(t->gameObject()->name()))
            continue;
        const vk::Vec3 d = t->transform().position() - point;
        const float squared = glm::dot(d, d);
        if (!plate || squared < best) {
            plate = t;
            best = squared;
        }
    }
    if (!plate || !plate->gameObject()->activeInHierarchy() || !plate->enabled())
        return false;
    vk::Collider* collider = plate->GetComponentInChildren<vk::Collider>(true);
    if (!collider)
        return false;

    bool redirect = false;
    // Tested in the box's own frame and across its width and height alone, so the depth of the
    // strike does not matter. A box 0.2 wide accepts up to 0.1035 from its centre.
    if (const auto* box = dynamic_cast<const vk::BoxCollider*>(collider)) {
        const vk::Vec3 local = box->transform().InverseTransformPoint(point);
        const vk::Vec3 c = box->center(), size = box->size();
        constexpr float Margin = 0.0035f;
        redirect = std::abs(local.x - c.x) <= size.x / 2 + Margin && std::abs(local.y - c.y) <= size.y / 2 + Margin;
    } else {
        const vk::Vec3 d = collider->ClosestPoint(point) - point;
        // Other collider shapes take the hit if their closest point lies within 0.01 of it.
        redirect = glm::dot(d, d) <= 1e-4f;
    }
    if (!redirect)
        return false;
    Diagnostic("Redirecting HostageSteel hit to HostageSteel_Target");
    // The plate runs the whole sequence in its own name, with its own score, callback and marks.
    plate->RegisterHit(point, normal, collider);
    return true;
}

void Target::SpawnBulletHole(int n, vk::Vec3 point, vk::Vec3 normal)
{
    const float diameter = BulletDiameter();
    Diagnostic(vk::Format("SpawnBulletHole #{0} at {1} size {2:0.0000}", n, Vec3Text(point), diameter));
    const auto& material = HitMarkMaterials::BulletHoleMaterial();
    if (!material) {
        if (DebugHitLogging)
            vk::Log::Warning(Tag, "Bullet hole material missing.");
        // No number is made either, since it would have no hole to belong to.
        return;
    }
    const TargetSystem* system = targetSystem.Get();
    vk::SceneObject* hole = HitMarkMaterials::CreateMarkQuad(scene(), "BulletHole", &transform(), material, 518);
    const vk::Vec3 n3 = MarkNormal(normal);
    // Lifted by at least 1 mm so that the quad does not share the paper's plane and flicker
    // against it.
    const float offset = std::max(system ? system->bulletHoleDepth : 0.0015f, 0.001f);
    hole->transform().SetPositionAndRotation(point + n3 * offset, LookWithUp(n3, transform().up(), transform().up()));
    // Limits the drawn size alone: a diameter of 0.05 is drawn as 0.03, while CalculateScore still
    // uses 0.05.
    const float size = vk::math::Clamp(diameter, 0.004f, 0.03f);
    HitMarkMaterials::SetWorldSize(hole->transform(), size);
    Diagnostic(vk::Format("Hole renderer queue {0} shader {1}", material->renderQueue,
                          vk::Material::ShaderKindName(material->shader())));

    vk::SceneObject* label = nullptr;
    CreateHitLabel(n, point, n3, offset + 0.001f, label);
    // The hole must already be placed and sized, and must not yet be in bulletHoles: it is passed
    // with its smaller dark radius, and meeting it in the list would add it again with the wider
    // rim. For a 0.009 m hole the radius is 0.00288.
    KeepHitLabelClear(n, label, *hole, size * HoleShare);
    hole->AddComponent<HitVisibility>()->Configure(hole->GetComponent<vk::Renderer>(), label, 0);
    AddMark(hole, system ? system->maxBulletHoles : DefaultMaxBulletHoles);
}

void Target::CreateHitLabel(int n, vk::Vec3 point, vk::Vec3 normal, float offset, vk::SceneObject*& label)
{
    label = scene().CreateObject(vk::Format("HitLabel_{0}", n), &transform());
    const vk::Vec3 local = transform().InverseTransformPoint(point);
    vk::Vec2 xy(local.x, local.y);
    const float length = glm::length(xy);
    // The number moves away from the face's centre, and straight up for a hit too near the centre
    // to have a clear direction. Local (0.03, 0.04) has length 0.05, so the number starts at
    // (0.042, 0.056).
    const vk::Vec2 outward = length <= 0.01f ? vk::Vec2(0, 1) : xy / length;
    xy += outward * 0.02f;
    label->transform().SetLocalPosition(vk::Vec3(xy, 0));
    // The local z was set to the target's plane just before; the lift along the normal is added in
    // world space, so the target's scale does not change it.
    label->transform().SetPosition(label->transform().position() + normal * offset);
    vk::TextMesh* text = HitMarkMaterials::AddHitNumber(*label, n, 3999);
    // The label turns to face the magnifier's camera, which tips it out of the paper's plane; drawn
    // last without the depth test, its far half does not vanish into the paper it stands on.
    text->material()->zTest = false;
    Diagnostic(vk::Format("Label renderer queue {0} text {1}", text->material()->renderQueue, text->text()));
    // Hidden until the magnifier shows it.
    label->SetActive(HitVisibility::IsMagnified());
}

void Target::KeepHitLabelClear(int n, vk::SceneObject* label, const vk::SceneObject& hole, float holeRadius)
{
    HitLabelLayout::Box box;
    const vk::Vec2 scale = FaceScale(transform());
    // All distances from here on are in face metres, and results are divided by the scale before
    // they go back to a transform.
    if (!label || !LabelBox(*label, scale, box))
        return;
    const vk::Vec2 holeCentre = vk::Vec2(hole.transform().localPosition()) * scale;
    std::vector<HitLabelLayout::Box> labels;
    std::vector<HitLabelLayout::Disc> holes{{holeCentre, holeRadius}};
    for (vk::Transform* child : transform().children()) {
        vk::SceneObject& other = child->gameObject();
        HitLabelLayout::Box otherBox;
        // Objects waiting to be destroyed are still among the children and must not push the new
        // number aside. Leader lines share the prefix, but LabelBox accepts just objects with a
        // text.
        if (&other != label && !other.IsDestroyPending() && StartsWithIgnoringCase(other.name(), "HitLabel_") &&
            LabelBox(other, scale, otherBox))
            labels.push_back(otherBox);
    }
    for (const auto& mark : bulletHoles)
        if (const vk::SceneObject* other = mark.Get(); other && !other->IsDestroyPending() && other->name() == "BulletHole")
            holes.push_back({vk::Vec2(other->transform().localPosition()) * scale,
                             std::abs(other->transform().lossyScale().x) * HoleRimShare});
    // Gets the box where the number stands now, so CreateHitLabel's position is the starting wish
    // and the layout moves it as needed.
    const HitLabelLayout::Placement placed = HitLabelLayout::Place(holeCentre, holeRadius, box.centre, box.halfSize, labels, holes);
    const vk::Vec3 local = label->transform().localPosition();
    // The text's box need not be centred on the label's origin, so that offset is taken off first.
    // At scale 1, with the origin at 0.05, the box at 0.06 and the chosen centre at 0.08, the
    // origin goes to 0.07.
    const vk::Vec2 moved = (placed.centre - (box.centre - vk::Vec2(local) * scale)) / scale;
    label->transform().SetLocalPosition(vk::Vec3(moved, local.z));
    if (!placed.needsLeader)
        return;

    // Away from its hole, a thin red line tells which hole the number belongs to; it shows with the number.
    vk::Vec2 start, end;
    HitLabelLayout::LeaderEnds(holeCentre, holeRadius, {placed.centre, box.halfSize}, start, end);
    start /= scale;
    end /= scale;
    vk::SceneObject* leader = HitMarkMaterials::CreateMarkQuad(scene(), vk::Format("HitLabel_{0}_Leader", n), &transform(),
                                                               HitMarkMaterials::LeaderLineMaterial(), 519);
    const vk::Vec2 d = end - start;
    leader->transform().SetLocalPosition(vk::Vec3((start + end) * 0.5f, 0.0012f));
    // Turns the quad's long x side along the line from start to end; the quad sits at their
    // midpoint, so it reaches both.
    leader->transform().SetLocalRotation(vk::math::AngleAxis(std::atan2(d.y, d.x) * vk::math::Rad2Deg, vk::math::Forward));
    // The length has a floor to keep the scale from becoming zero. The thickness is divided by the
    // face's scale to stay 0.9 mm on the face: at scale 2 it is 0.00045.
    leader->transform().SetLocalScale(vk::Vec3(std::max(glm::length(d), 1e-4f), 0.0009f / scale.y, 1));
    leader->AddComponent<HitVisibility>()->Configure(leader->GetComponent<vk::Renderer>(), nullptr, 0, {}, true);
    // Sets the right state at once, so a leader made while the magnifier is off does not start out
    // visible.
    leader->GetComponent<vk::Renderer>()->SetEnabled(HitVisibility::IsMagnified());
}

void Target::TrySpawnBackerHole(vk::Vec3 point, vk::Vec3 normal)
{
    // One reference shared by all targets; the search by name is repeated while it is empty.
    static vk::Ref<vk::SceneObject> cachedBacker;
    if (!cachedBacker)
        cachedBacker = scene().Find("TargetBacker");
    vk::SceneObject* backer = cachedBacker.Get();
    if (!backer) {
        Diagnostic("Backer not found for punch-through.");
        return;
    }
    const vk::Vec3 n3 = MarkNormal(normal);
    vk::PhysicsWorld* world = scene().FindSystem<vk::PhysicsWorld>();
    vk::RaycastHit hit;
    // The ray starts 2 mm behind the strike and follows the reversed surface normal, not the
    // bullet's path, for at most 0.3 m.
    if (!world || !world->Raycast(point - n3 * 0.002f, -n3, hit, 0.3f, vk::layers::All, vk::QueryTriggerInteraction::Ignore)) {
        Diagnostic("No backer raycast hit.");
        return;
    }
    vk::Collider* struck = hit.collider.Get();
    // The first thing behind the paper must be the board itself; anything standing in between
    // keeps the board unmarked.
    if (!struck || struck->gameObject() != backer) {
        Diagnostic(std::string("Backer raycast hit ") + (struck ? struck->gameObject()->name() : std::string("nothing")) +
                   " instead of TargetBacker.");
        return;
    }
    const auto& material = HitMarkMaterials::BackerHoleMaterial();
    if (!material) {
        if (DebugHitLogging)
            vk::Log::Warning(Tag, "Backer hole material missing.");
        return;
    }
    vk::SceneObject* hole = HitMarkMaterials::CreateMarkQuad(scene(), "BackerHole", &backer->transform(), material, 517);
    const vk::Vec3 up = backer->transform().up();
    hole->transform().SetPositionAndRotation(hit.point + hit.normal * 0.0015f, LookWithUp(hit.normal, up, up));
    HitMarkMaterials::SetWorldSize(hole->transform(), HitSizing::BackerDiameterMeters());
    const TargetSystem* system = targetSystem.Get();
    // Board holes have a list of their own, so they do not use up the limit for the holes in the
    // paper.
    AddMark(backerHoles, hole, system ? system->maxBulletHoles : DefaultMaxBulletHoles);
}

void Target::SpawnSteelImpactMark(vk::Vec3 point, vk::Vec3 normal, vk::Collider* hitCollider)
{
    const auto& material = HitMarkMaterials::SteelImpactMaterial();
    if (!material)
        return;

    // The part that shows the hit: the struck collider's renderer, a renderer below it nearest the
    // point, one above it within this target, else the collider or this target itself.
    vk::Renderer* anchorRenderer = nullptr;
    vk::Transform* anchor = nullptr;
    // A collider outside this target's hierarchy is ignored; the mark then goes on the target's
    // own node.
    if (hitCollider && Owns(*hitCollider->gameObject())) {
        if (auto* own = hitCollider->GetComponent<vk::Renderer>())
            anchorRenderer = own;
        if (!anchorRenderer) {
            std::vector<vk::Renderer*> below;
            hitCollider->gameObject()->GetComponentsInChildren<vk::Renderer>(below);
            float best = 0;
            for (vk::Renderer* r : below) {
                // Earlier marks hang below the struck part and have renderers close to the point,
                // so they would often win the nearest test.
                if (IsMarkName(r->gameObject()->name()))
                    continue;
                const vk::Vec3 d = r->bounds().center - point;
                if (!anchorRenderer || glm::dot(d, d) < best) {
                    anchorRenderer = r;
                    best = glm::dot(d, d);
                }
            }
        }
        if (!anchorRenderer)
            if (auto* above = hitCollider->GetComponentInParent<vk::Renderer>(); above && Owns(*above->gameObject()))
                anchorRenderer = above;
        // Without a renderer the collider's node still carries the mark, but the point is then not
        // clamped to a mesh.
        anchor = anchorRenderer ? &anchorRenderer->transform() : &hitCollider->transform();
    }
    if (!anchor) {
        anchorRenderer = GetComponent<vk::Renderer>();
        anchor = &transform();
    }

    // As a child of the struck part, the mark goes along when the steel falls or swings.
    vk::SceneObject* mark = HitMarkMaterials::CreateMarkQuad(scene(), "SteelImpact", anchor, material, 517);
    vk::Vec3 n3 = glm::dot(normal, normal) <= 0.001f ? anchor->forward() : glm::normalize(normal);
    vk::Vec3 p = point;
    if (anchorRenderer)
        ClampImpactPointToRenderer(*anchorRenderer, p, n3);

    const vk::Vec3 localPoint = anchor->InverseTransformPoint(p);
    const vk::Vec3 localNormal = anchor->InverseTransformDirection(n3);
    // Converting the 3.6 mm as a vector takes the anchor's scale into account, so the gap stays
    // the same in the world.
    const vk::Vec3 localOffset = anchor->InverseTransformVector(n3 * 0.0036f);
    mark->transform().SetLocalPosition(localPoint + localOffset);
    mark->transform().SetLocalRotation(LookWithUp(localNormal, anchor->InverseTransformDirection(vk::math::Up), vk::math::Right));

    // A 0.009 bullet gives 0.0153; a 0.0056 one would give 0.0095 and is raised to 0.014 so that
    // the splash stays visible.
    const float worldSize = vk::math::Clamp(1.7f * BulletDiameter(), 0.014f, 0.024f);
    const vk::Vec3 anchorScale = AbsScale(*anchor);
    vk::Vec3 scale;
    // Cancels the anchor's scale axis by axis: 0.0153 on an anchor scaled by 0.2 becomes 0.0765.
    // An axis scaled to almost nothing counts as 1, which avoids a huge quad.
    for (int i = 0; i < 3; ++i)
        scale[i] = worldSize / (anchorScale[i] <= 1e-4f ? 1.0f : anchorScale[i]);
    mark->transform().SetLocalScale(scale);

    const TargetSystem* system = targetSystem.Get();
    // A system limit of 30 still allows 120 marks on steel, while a limit of 200 is used as it is.
    AddMark(mark, std::max(MinSteelMarkLimit, system ? system->maxBulletHoles : 0));
}

void ClampImpactPointToRenderer(const vk::Renderer& renderer, vk::Vec3& point, vk::Vec3& normal)
{
    vk::Bounds bounds;
    // Without a mesh there is nothing to clamp to, and point and normal stay unchanged.
    if (!TryGetLocalMeshBounds(renderer, bounds))
        return;
    const vk::Transform& t = renderer.transform();
    // From here to the end the point is relative to the centre of the mesh bounds, in the mesh's
    // own units.
    vk::Vec3 p = t.InverseTransformPoint(point) - bounds.center;
    vk::Vec3 n = t.InverseTransformDirection(normal);
    n = glm::dot(n, n) <= 1e-8f ? vk::math::Forward : glm::normalize(n);
    const vk::Vec3 e = bounds.extents;

    for (int i = 0; i < 3; ++i) {
        // Keeps the mark's centre off the edges by 12 percent of the half size, at most 0.006: a
        // half size of 0.1 limits the point to 0.094 either way.
        const float g = std::min(0.12f * e[i], 0.006f);
        if (e[i] <= 1e-4f)
            p[i] = 0;
        else if (e[i] <= 1.05f * g)
            p[i] = vk::math::Clamp(p[i], -e[i], e[i]);
        else
            p[i] = vk::math::Clamp(p[i], -e[i] + g, e[i] - g);
    }

    const vk::Vec3 a = glm::abs(n);
    // Picks the box face the normal points at most directly; on a tie x goes before y and y before
    // z.
    const int face = (a.x >= a.z && a.x >= a.y) ? 0 : (a.z <= a.y ? 1 : 2);
    const float sign = n[face] >= 0 ? 1.0f : -1.0f;
    // The depth of the strike is replaced by that of the chosen face, set in by at most 0.0035. At
    // unit scale the 0.0036 offset that SpawnSteelImpactMark adds brings the mark out again.
    p[face] = e[face] <= 1e-4f ? 0.0f : sign * std::max(e[face] - std::min(0.08f * e[face], 0.0035f), 0.0f);

    const int a1 = (face + 1) % 3, a2 = (face + 2) % 3;
    const float e1 = e[a1], e2 = e[a2];
    // A thin part whose two face sizes differ by no more than 22 percent is treated as a round
    // plate, since its box has corners where a disc has no steel. With half sizes of 0.1, a point
    // at (0.09, 0.09) is 0.127 out and is pulled in to about (0.065, 0.065). A square plate gets
    // the same treatment.
    if (e1 > 1e-4f && e2 > 1e-4f && std::abs(e1 - e2) / std::max(e1, e2) <= 0.22f && e[face] <= 0.45f * std::min(e1, e2)) {
        const float radius = 0.92f * std::min(e1, e2);
        const float r = std::hypot(p[a1], p[a2]);
        if (r > radius) {
            p[a1] *= radius / r;
            p[a2] *= radius / r;
        }
    }

    point = t.TransformPoint(bounds.center + p);
    vk::Vec3 axis(0);
    // The caller's normal is replaced by that of the face, so the mark lies flat on it even after
    // a slanted strike.
    axis[face] = sign;
    normal = glm::normalize(t.TransformDirection(axis));
}

void Target::SpawnExplosion(vk::Vec3 point, vk::Vec3 normal)
{
    // A child of the target would vanish with it, because RegisterHit calls TakeDown right after
    // this.
    vk::SceneObject* burst = scene().CreateObject("TargetExplosion", transform().parent());
    burst->transform().SetPosition(point + MarkNormal(normal) * 0.02f);
    auto* particles = burst->AddComponent<vk::ParticleSystem>();
    const float s = explosionScale;
    // Scale 1 gives 70 particles; 0.05 would give about 4 and is raised to 20, and 3 would give
    // 210 and is cut to 160.
    const int count = vk::math::Clamp(vk::math::RoundHalfToEven(static_cast<double>(s) * 70.0), 20, 160);
    particles->duration = 0.35f;
    particles->loop = false;
    particles->startLifetime = vk::MinMax(0.24f, 0.52f);
    particles->startSpeed = vk::MinMax(1.5f, 4.2f);
    particles->startSize = vk::MinMax(0.02f * s, 0.06f * s);
    particles->startColor = explosionColor;
    particles->simulationSpace = vk::ParticleSimulationSpace::World;
    particles->rateOverTime = 0;
    particles->bursts = {vk::ParticleBurst{0, count}};
    particles->maxParticles = count;
    particles->shapeRadius = 0.05f * s;
    particles->castShadows = false;
    particles->Play();
    // Leaves time to spare, as the single burst's particles live 0.52 s at the longest.
    scene().Destroy(burst, 1.5);
}

void Target::UpdateGroupLine(const ScoreSystem& scores)
{
    vk::Vec2 a, b;
    if (!scores.TryGetGroupEndpoints(a, b)) {
        // The line is hidden and kept, so it can be reused when there is a group again.
        if (vk::SceneObject* line = groupLineObject.Get())
            line->SetActive(false);
        return;
    }
    vk::SceneObject* line = groupLineObject.Get();
    if (!line) {
        line = HitMarkMaterials::CreateMarkQuad(scene(), "GroupLine", &transform(), HitMarkMaterials::GroupLineMaterial(), 521);
        line->AddComponent<HitVisibility>()->Configure(line->GetComponent<vk::Renderer>(), nullptr, 0, {}, true);
        groupLineObject = line;
    }
    const vk::Vec2 d = b - a;
    // The endpoints are raw local positions, which suit a child of this target directly. From (0,
    // 0) to (0.03, 0.04) the line sits at (0.015, 0.02), turned by about 53 degrees and 0.05 long.
    line->transform().SetLocalPosition(vk::Vec3((a + b) * 0.5f, 0.0012f));
    line->transform().SetLocalRotation(vk::math::AngleAxis(std::atan2(d.y, d.x) * vk::math::Rad2Deg, vk::math::Forward));
    line->transform().SetLocalScale(vk::Vec3(std::max(glm::length(d), 1e-4f), 0.002f, 1));
    line->SetActive(true);
    if (auto* renderer = line->GetComponent<vk::Renderer>())
        renderer->SetEnabled(HitVisibility::IsMagnified());
}

void Target::AddMark(std::vector<vk::Ref<vk::SceneObject>>& marks, vk::SceneObject* mark, int limit)
{
    marks.emplace_back(mark);
    // Trims after adding, so a limit of zero or less removes the new mark too. The loop also
    // catches up when the limit has been lowered since the last hit.
    while (static_cast<int>(marks.size()) > std::max(limit, 0)) {
        // The reference can be empty if the mark has already gone, for example together with its
        // parent; its entry is removed all the same.
        if (vk::SceneObject* oldest = marks.front().Get())
            scene().Destroy(oldest);
        marks.erase(marks.begin());
    }
}

void Target::TakeDown()
{
    // The system is told while the target is still active.
    if (TargetSystem* system = targetSystem.Get())
        system->NotifyTargetDown(this);
    gameObject()->SetActive(false);
}

void Target::ClearHits()
{
    std::vector<vk::SceneObject*> marks;
    std::vector<vk::Transform*> pending(transform().children().begin(), transform().children().end());
    // Goes by index because the list grows during the walk. The search reaches all levels, since
    // steel marks hang on the struck parts and not on this node.
    for (size_t i = 0; i < pending.size(); ++i) {
        vk::SceneObject& object = pending[i]->gameObject();
        const std::string& name = object.name();
        if (StartsWithIgnoringCase(name, "BulletHole") || StartsWithIgnoringCase(name, "HitLabel_") ||
            StartsWithIgnoringCase(name, "HitMarker") || StartsWithIgnoringCase(name, "SteelImpact"))
            marks.push_back(&object);
        for (vk::Transform* child : pending[i]->children())
            pending.push_back(child);
    }
    // Parents were listed before their children, so going backwards destroys the children first.
    for (auto it = marks.rbegin(); it != marks.rend(); ++it)
        scene().Destroy(*it);
    // The board's holes stay, and so does their count towards the board's limit.
    bulletHoles.clear();
    if (vk::SceneObject* line = groupLineObject.Get())
        scene().Destroy(line);
    // Lets UpdateGroupLine build a new line for the next group.
    groupLineObject.Reset();
}

void Target::EnsureCollider()
{
    // Inactive children count too, so a collider that is merely switched off with its node does
    // not get a second one beside it.
    if (GetComponentInChildren<vk::Collider>(true))
        return;
    std::vector<vk::Renderer*> renderers;
    gameObject()->GetComponentsInChildren<vk::Renderer>(renderers, true);
    vk::Vec3 center(0), size(0);
    if (!renderers.empty()) {
        vk::Bounds world = renderers.front()->bounds();
        for (size_t i = 1; i < renderers.size(); ++i)
            world.Encapsulate(renderers[i]->bounds());
        center = transform().InverseTransformPoint(world.center);
        // Turning the size into the local frame can make components negative, and a box needs
        // positive sizes.
        size = glm::abs(transform().InverseTransformVector(world.size()));
    }
    auto* box = gameObject()->AddComponent<vk::BoxCollider>();
    // With nothing to measure, a cube of 0.6 local units at the origin keeps the target hittable.
    if (renderers.empty() || glm::dot(size, size) <= 0) {
        box->SetCenter(vk::Vec3(0));
        box->SetSize(vk::Vec3(0.6f));
        return;
    }
    box->SetCenter(center);
    box->SetSize(size);
}

} // namespace velkaro
