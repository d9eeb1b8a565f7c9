/*
 * Turns the session's plinking selections into standing steel units whose plates score and react
 * to hits. BuildStructuredPlinkingCourse drives the work: it takes the shared model from a cache,
 * has each selection's unit cut out of a fresh copy, and gathers the plates as handles that a last
 * loop wires to scoring and motion. Order matters within a unit: it is placed before hinges are
 * made, because pivots are worked out in world space, and hinges come before registration, which
 * looks at a plate's parent to decide what will move. Frame colliders are rebuilt after
 * registration, since a Target is what tells a plate from a frame.
 */
#include "Range/PlinkingCourse.h"

#include "Content/ContentState.h"
#include "Content/IdText.h"
#include "Content/LevelCatalog.h"
#include "Content/TargetDefinition.h"
#include "Range/PlinkingScoring.h"
#include "Range/PlinkingSummaries.h"
#include "Targets/HitSizing.h"
#include "Targets/HitSurface.h"
#include "Targets/ReactiveSteelSpinner.h"
#include "Targets/ReactiveSteelTargetMotion.h"
#include "Targets/Target.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ModelTemplate.h"
#include "engine/render/Renderer.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <functional>

namespace velkaro::RuntimeBootstrap {

namespace {

constexpr const char* Tag = "RuntimeBootstrap";
// Handed to each plate's Configure call as is; it is not among the per-plate
// CourseTargetMotionSettings.
constexpr float ReturnOvershoot = 0.1f;

std::string Lower(std::string_view text)
{
    std::string out = TrimText(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Names compared without case, spaces, underscores and dashes, one containing the other: what a
// model exporter's renaming ("Popper Target", "popper-target.001") leaves recognisable.
std::string Loose(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)) && c != '_' && c != '-')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool LooselyMatches(std::string_view name, std::string_view wanted)
{
    const std::string a = Loose(name), b = Loose(wanted);
    // Empty names are ruled out first, as an empty string is found inside any other and would
    // match everything. Containment works both ways, so "Popper" also matches a wanted
    // "Popper_Target"; callers should try stricter tests before this one.
    return !a.empty() && !b.empty() && (a.find(b) != std::string::npos || b.find(a) != std::string::npos);
}

// Walks depth first and lists a parent ahead of its children; `root` itself is left out. The
// pruning in BuildPlinkingModelUnit depends on this order.
void CollectDescendants(vk::Transform& root, std::vector<vk::SceneObject*>& out)
{
    for (vk::Transform* child : root.children()) {
        out.push_back(&child->gameObject());
        CollectDescendants(*child, out);
    }
}

bool HasRenderer(const vk::SceneObject& object) { return object.GetComponent<vk::Renderer>() != nullptr; }

// World box around the renderers under `object`; false when it draws nothing.
bool TryGetRenderBounds(const vk::SceneObject& object, vk::Bounds& bounds)
{
    std::vector<vk::Renderer*> renderers;
    object.GetComponentsInChildren<vk::Renderer>(renderers);
    bool any = false;
    for (const vk::Renderer* renderer : renderers) {
        // The first box replaces whatever the caller passed in, so a default box at the origin
        // never stretches the result. When nothing is drawn, `bounds` stays untouched.
        if (any)
            bounds.Encapsulate(renderer->bounds());
        else
            bounds = renderer->bounds();
        any = true;
    }
    return any;
}

// The collection file, kept while it stays the same file; the built-in model does not stand in for
// it (a missing collection means the generated course).
std::shared_ptr<vk::ModelTemplate> LoadCollection()
{
    struct Cache {
        std::filesystem::path file;
        std::filesystem::file_time_type stamp;
        std::shared_ptr<vk::ModelTemplate> model;
    };
    // Lives as long as the process, so later courses reuse the model. Callers hold shared
    // pointers, so replacing the entry does not take the model from a course still building from
    // it.
    static Cache cache;
    vk::Engine* engine = vk::Engine::Current();
    if (!engine)
        return nullptr;
    const std::filesystem::path file = engine->resources().Locate(PlinkingCollectionResourcePath, {".glb", ".gltf"});
    // The error_code overloads report a missing or unreadable file through their result instead of
    // throwing.
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        return nullptr;
    const auto stamp = std::filesystem::last_write_time(file, ec);
    // Path and write time must both match, so a collection edited in place is loaded again at the
    // next build.
    if (cache.model && cache.file == file && cache.stamp == stamp)
        return cache.model;
    std::string error;
    auto model = vk::ModelTemplate::Load(engine->resources(), PlinkingCollectionResourcePath, &error);
    // A failed load returns before the cache is written, so the failure itself is not remembered.
    if (!model) {
        vk::Log::Warning(Tag, "Plinking model collection unreadable: " + error);
        return nullptr;
    }
    cache = {file, stamp, model};
    return model;
}

// The horizontal direction from the shooter's firing point out to `p`.
vk::Vec3 AwayFromShooter(vk::Vec3 p, vk::Vec3 fallback)
{
    vk::Vec3 away(p.x - GetPlayerLaneCenterX(), 0, p.z - FiringPointZ);
    // A point within 0.001 of the firing point horizontally (squared, 1e-6) has no usable
    // direction, and normalizing a zero vector would give NaN; the caller's fallback is used
    // instead.
    if (glm::dot(away, away) <= 1e-6f)
        return fallback;
    return glm::normalize(away);
}

// A pivot node at `worldPivot` under `hingeParent` that takes `part` along (its pose unchanged), so the
// part can turn about an edge instead of its own origin.
vk::SceneObject* CreateHinge(vk::SceneObject& part, vk::Transform& hingeParent, vk::Vec3 worldPivot)
{
    vk::SceneObject* hinge = part.scene().CreateObject(part.name() + "_Hinge", &hingeParent);
    // The hinge takes the part's rotation before the part is moved under it, so both share the
    // same axes and a turn of the hinge can be described in the part's own frame.
    hinge->transform().SetPositionAndRotation(worldPivot, part.transform().rotation());
    part.transform().SetParent(&hinge->transform(), true);
    return hinge;
}

// A swinging plate turns about the end of its arm that faces the stand (the duel-tree post, the
// hostage stand).
vk::Vec3 SwingPivot(const vk::SceneObject& part, const vk::SceneObject* stand)
{
    const auto* filter = part.GetComponent<vk::MeshFilter>();
    // Without a mesh or a stand there is no edge to choose, and the plate keeps its own origin as
    // the pivot.
    if (!filter || !filter->sharedMesh() || !stand)
        return part.transform().position();
    const vk::Bounds local = filter->sharedMesh()->bounds();
    vk::Bounds standBounds;
    const vk::Vec3 standCentre = TryGetRenderBounds(*stand, standBounds) ? standBounds.center : stand->transform().position();
    const float standX = part.transform().InverseTransformPoint(standCentre).x;
    // The stand's centre is brought into the plate's space and clamped to the mesh's width. For a
    // plate spanning x from -0.05 to 0.25 with the stand at -0.4, the pivot lands on -0.05, the
    // edge nearest the stand; a stand inside that span gives its own x.
    const float x = std::clamp(standX, local.min().x, local.max().x);
    return part.transform().TransformPoint(vk::Vec3(x, 0, 0));
}

// A plate on a spinning hub hangs from the spoke's end: the pivot is its edge nearest the hub's axle.
vk::Vec3 SpokePivot(const vk::SceneObject& part, vk::Vec3 hubCentre)
{
    const vk::Vec3 centre = part.transform().position();
    vk::Bounds bounds;
    if (!TryGetRenderBounds(part, bounds))
        return centre;
    vk::Vec3 outwards = bounds.center - hubCentre;
    // A plate centred on the axle has no outward direction, so its origin serves as the pivot.
    if (glm::dot(outwards, outwards) <= 1e-8f)
        return centre;
    outwards = glm::normalize(outwards);
    // Half the box's reach along the spoke. With extents (0.1, 0.1, 0.01) and outwards (0.6, 0.8,
    // 0) this is 0.06 + 0.08 = 0.14, so the pivot sits 0.14 from the box centre towards the axle.
    const float halfAlong = glm::dot(glm::abs(outwards), bounds.extents);
    return bounds.center - outwards * halfAlong;
}

// The fall axis, in the moving node's own frame, that tips the part from its pivot towards the
// plate's far edge away from the shooter: a popper or rack plate falls back, never at the line.
vk::Vec3 FallAxisFor(const vk::SceneObject& node, const vk::SceneObject& part)
{
    // The node's position is taken as the pivot, so a hinge must already be in place when this
    // runs.
    const vk::Vec3 pivot = node.transform().position();
    vk::Bounds bounds;
    vk::Vec3 along = TryGetRenderBounds(part, bounds) ? bounds.center - pivot : vk::math::Up;
    const vk::Vec3 away = AwayFromShooter(pivot, node.transform().forward());
    along -= away * glm::dot(along, away); // only the part within the plate's face counts
    if (glm::dot(along, along) <= 1e-8f)
        along = vk::math::Up;
    // With away (0, 0, 1) and a plate straight above its pivot, along is (0, 1, 0) and the axis
    // comes out as (-1, 0, 0), level and across the line of fire. A plate hanging below its pivot
    // gets the opposite axis, so the same fall angle still carries it the same way.
    const vk::Vec3 axisWorld = glm::cross(away, glm::normalize(along));
    return node.transform().InverseTransformDirection(axisWorld);
}

// Searches the whole depth under `root`, so a plate already moved onto a hinge is still found.
vk::SceneObject* FindPart(vk::SceneObject& root, const std::string& childName)
{
    std::vector<vk::SceneObject*> all;
    CollectDescendants(root.transform(), all);
    const std::function<bool(const vk::SceneObject&)> tests[] = {
        [&](const vk::SceneObject& o) { return HasRenderer(o) && IdsMatch(o.name(), childName); },
        [&](const vk::SceneObject& o) { return HasRenderer(o) && LooselyMatches(o.name(), childName); },
        [&](const vk::SceneObject& o) { return IdsMatch(o.name(), childName); },
        [&](const vk::SceneObject& o) { return LooselyMatches(o.name(), childName); },
    };
    // Each test runs over all parts before the next, looser one starts, so an exact name late in
    // the list beats a loose match early in it. Looking for "HostageSteel" shows why:
    // "HostageSteel_Stand" contains that name and would pass the loose test. Parts that draw
    // something come before empty nodes of the same name.
    for (const auto& test : tests)
        for (vk::SceneObject* o : all)
            if (test(*o))
                return o;
    return nullptr;
}

// Looks one level down only. A part that has been put on a hinge is no longer a direct child, so
// hinge-making code must look it up before moving it.
vk::SceneObject* FindDirectChild(vk::SceneObject& unit, std::string_view name)
{
    for (vk::Transform* child : unit.transform().children())
        if (IdsMatch(child->gameObject().name(), name))
            return &child->gameObject();
    return nullptr;
}

// A box around the part's own mesh, replacing any other shape.
void EnsureBoxCollider(vk::SceneObject& part)
{
    std::vector<vk::Collider*> colliders;
    part.GetComponents<vk::Collider>(colliders);
    for (vk::Collider* c : colliders)
        if (!dynamic_cast<vk::BoxCollider*>(c))
            part.scene().DestroyImmediate(c);
    // A box that came with the model is kept with its own centre and size; only a newly added one
    // is fitted to the mesh.
    if (part.GetComponent<vk::BoxCollider>())
        return;
    auto* box = part.AddComponent<vk::BoxCollider>();
    if (const auto* filter = part.GetComponent<vk::MeshFilter>(); filter && filter->sharedMesh()) {
        const vk::Bounds b = filter->sharedMesh()->bounds();
        box->SetCenter(b.center);
        // A flat mesh would give a box with no thickness, so each side is at least 0.004: a size
        // of (0.3, 0.3, 0) becomes (0.3, 0.3, 0.004).
        box->SetSize(glm::max(b.size(), vk::Vec3(0.004f)));
    }
}

// The stands, hubs and arms of a unit: the collection gives every part a box around it, which for a
// stand is a block swallowing the plates on it. They get their true shape instead, and take marks.
void ShapeFrameColliders(vk::SceneObject& unit)
{
    std::vector<vk::SceneObject*> all;
    CollectDescendants(unit.transform(), all);
    for (vk::SceneObject* part : all) {
        const auto* filter = part->GetComponent<vk::MeshFilter>();
        // Plates are recognised by their Target and keep their colliders, so this must run after
        // the unit's plates are registered. Nodes without a mesh have no shape to give and are
        // skipped as well.
        if (part->GetComponent<Target>() || !filter || !filter->sharedMesh())
            continue;
        std::vector<vk::Collider*> colliders;
        part->GetComponents<vk::Collider>(colliders);
        for (vk::Collider* c : colliders)
            part->scene().DestroyImmediate(c);
        part->AddComponent<vk::MeshCollider>()->SetMesh(filter->sharedMesh()->vertices(), filter->sharedMesh()->triangles());
        if (!part->GetComponent<HitSurface>())
            part->AddComponent<HitSurface>()->ConfigureSurface(1.05f * HitSizing::BulletDiameterMeters(), false, false,
                                                               false, 0.02f);
    }
}

// Plates of a spinning unit ride its hub: each gets a hinge on the hub at the end of its spoke.
void MountPlatesOnHub(vk::SceneObject& unit, vk::SceneObject& hub, const std::vector<std::string>& plates)
{
    // The hub's origin is used as the axle. Plates hang on the hub through their hinges, so the
    // hub's turning carries them round while each hinge can still tip its own plate.
    const vk::Vec3 axle = hub.transform().position();
    for (const std::string& name : plates)
        if (vk::SceneObject* plate = FindDirectChild(unit, name))
            CreateHinge(*plate, hub.transform(), SpokePivot(*plate, axle));
}

// Keeps the hub turning about the horizontal axis that points from it at the shooter.
void AddSpinner(vk::SceneObject& unit, std::string_view hubName, float speedDegreesPerSecond)
{
    vk::SceneObject* hub = FindDirectChild(unit, hubName);
    if (!hub) {
        vk::Log::Warning(Tag, "Plinking part '" + std::string(hubName) + "' was not found in '" + unit.name() + "'.");
        return;
    }
    // The hub's origin is its axle; the bounds of a hub with an odd number of spokes are off-centre.
    const vk::Vec3 pivot = hub->transform().position();
    vk::Vec3 axis(GetPlayerLaneCenterX() - pivot.x, 0, FiringPointZ - pivot.z);
    // A hub directly above or below the firing point has no horizontal direction to the shooter,
    // so its own forward axis is used.
    axis = glm::dot(axis, axis) <= 1e-8f ? hub->transform().forward() : glm::normalize(axis);
    const vk::Vec3 eye(GetPlayerLaneCenterX(), contentState.preferences.playerEyeLevelMeters, FiringPointZ);
    // An axis taken from the positions already points towards the eye; the flip matters for the
    // fallback axis, which may point either way.
    if (glm::dot(axis, eye - pivot) < 0)
        axis = -axis;
    // The sign of the speed passed in is dropped: 12 and -12 both become -12, so the direction of
    // turning depends on the axis alone.
    hub->AddComponent<ReactiveSteelSpinner>()->Configure(hub, -std::abs(speedDegreesPerSecond), axis, pivot);
}

// Counts from one with two digits, as the collection's part names are looked up:
// Numbered("DuelTree_Target", 6) gives "DuelTree_Target_01" to "DuelTree_Target_06", and a tenth
// would end in "_10".
std::vector<std::string> Numbered(const std::string& prefix, int count)
{
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i)
        names.push_back(prefix + (i < 10 ? "_0" : "_") + std::to_string(i));
    return names;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Sets the numbers only; the flags keep their defaults and callers switch on what they need. Since
// playHitAudio defaults to true, even plates of type None get a motion component in
// RegisterCourseTarget.
CourseTargetMotionSettings Motion(ReactiveSteelMotionType type, float duration, float fall, float swing, float delay,
                                  float returnDuration)
{
    CourseTargetMotionSettings m;
    m.motionType = type;
    m.motionDuration = duration;
    m.fallAngle = fall;
    m.swingAngle = swing;
    m.returnDelay = delay;
    m.returnDuration = returnDuration;
    return m;
}

// Builds the unit a selection names and registers its plates.
void BuildCourseUnit(const vk::ModelTemplate& collection, vk::SceneObject* group, const TimedPlinkingCourseSelection& s,
                     int hostagePenalty, std::vector<ReactiveCourseTargetHandle>& handles)
{
    using T = ReactiveSteelMotionType;
    // A selection without a definition gives an empty id, which matches no named unit and ends in
    // the last branch as a Steel66 plate.
    const std::string id = s.definition ? Lower(s.definition->targetId) : std::string();
    const auto& def = s.definition;
    const int points = s.pointsPerHit;
    const int index = s.summaryIndex;
    // Each unit is placed by its own anchor part, with "Stand" as a second hint. A failed build
    // gives null, which RegisterCourseTarget accepts, so only direct uses of `root` need a check.
    auto unit = [&](const std::string& name, const std::vector<std::string>& keep, const std::string& anchor) {
        return BuildPlinkingModelUnit(collection, group, name, s.worldPosition, keep, {anchor, "Stand"});
    };

    if (id == "plinking_popper") {
        vk::SceneObject* root = unit("Popper", {"Popper_Stand", "Popper_Target"}, "Popper_Stand");
        // The popper gets no hinge and does not ask for its parent to turn, so its motion sits on
        // the plate itself.
        auto m = Motion(T::FallBack, 0.12f, 72, 0, 0.08f, 0.7f);
        m.returnAfterHit = m.disableColliderDuringMotion = true;
        RegisterCourseTarget(root, "Popper_Target", def, points, index, m, handles);
    } else if (id == "plinking_duel_tree") {
        const auto paddles = Numbered("DuelTree_Target", 6);
        vk::SceneObject* root = unit("DuelTree", Concat({"DuelTree_Stand"}, paddles), "DuelTree_Stand");
        // If the stand is missing, no hinges are made; the paddles then remain children of the
        // root and carry their motion themselves.
        if (vk::SceneObject* stand = root ? FindDirectChild(*root, "DuelTree_Stand") : nullptr)
            for (const std::string& name : paddles)
                if (vk::SceneObject* paddle = FindDirectChild(*root, name))
                    CreateHinge(*paddle, stand->transform(), SwingPivot(*paddle, stand));
        auto m = Motion(T::SwingSideToSide, 0.1f, 0, 180, 0, 0.4f);
        m.rotateParentForMotion = m.forceWorldUpSwingAxis = m.forceBoxCollider = true;
        for (const std::string& name : paddles)
            RegisterCourseTarget(root, name, def, points, index, m, handles);
    } else if (id == "plinking_plate_rack") {
        const auto plates = Numbered("PlateRack_Plate", 6);
        vk::SceneObject* root = unit("PlateRack", Concat({"PlateRack_Stand", "PlateRack_ResetArm"}, plates), "PlateRack_Stand");
        auto m = Motion(T::FallHorizontal, 0.11f, 88, 0, 0, 0.52f);
        // Unlike the other units, rack plates do not ask to return after a hit.
        m.oneShot = m.disableColliderAfterHit = true;
        for (const std::string& name : plates)
            RegisterCourseTarget(root, name, def, points, index, m, handles);
    } else if (id == "plinking_hostage_steel") {
        vk::SceneObject* root =
            unit("HostageSteel", {"HostageSteel", "HostageSteel_Stand", "HostageSteel_Target"}, "HostageSteel_Stand");
        vk::SceneObject* stand = root ? FindDirectChild(*root, "HostageSteel_Stand") : nullptr;
        // Without a stand the hinge hangs on the unit's root. The plate's parent is still the
        // hinge then, so the swing turns the hinge and not the whole unit.
        if (vk::SceneObject* plate = root ? FindDirectChild(*root, "HostageSteel_Target") : nullptr)
            CreateHinge(*plate, stand ? stand->transform() : root->transform(), SwingPivot(*plate, stand));
        auto plateMotion = Motion(T::SwingSideToSide, 0.1f, 0, 180, 0, 0.45f);
        plateMotion.rotateParentForMotion = plateMotion.forceWorldUpSwingAxis = plateMotion.forceBoxCollider = true;
        // The plate behind the hostage is worth at least one point, even when the selection gives
        // zero.
        RegisterCourseTarget(root, "HostageSteel_Target", def, std::max(points, 1), index, plateMotion, handles);
        // The no-shoot silhouette: a thin box of its own outline in front of the plate; a hit on it that
        // the plate's outline covers goes to the plate (Target's shoulder redirect).
        auto hostageMotion = Motion(T::None, 0, 0, 0, 0, 0.45f);
        hostageMotion.forceBoxCollider = true;
        // Zero points and index -1 keep the silhouette out of the hit summaries; its cost reaches
        // the score through the penalty, passed as the score adjustment.
        RegisterCourseTarget(root, "HostageSteel", def, 0, -1, hostageMotion, handles, hostagePenalty);
    } else if (id == "plinking_steel10inch") {
        vk::SceneObject* root = unit("Steel10Inch", {"Steel10Inch"}, "Steel10Inch");
        RegisterCourseTarget(root, "Steel10Inch", def, points, index, Motion(T::None, 0, 0, 0, 0, 0.6f), handles);
    } else if (id == "plinking_spinning_plate_rack" || id == "plinking_texas_star") {
        const bool star = id == "plinking_texas_star";
        const std::string name = star ? "TexasStar" : "SpinningPlateRack";
        const std::string hubName = star ? "TexasStar_Arm" : "SpinningPlateRack_Rack";
        const auto plates = Numbered(name + "_Plate", star ? 5 : 8);
        vk::SceneObject* root = unit(name, Concat({name + "_Stand", hubName}, plates), name + "_Stand");
        // The plates must be on the hub before they are registered: rotateParentForMotion then
        // finds each plate's hinge, and the fall axis is measured from the spoke's end.
        if (vk::SceneObject* hub = root ? FindDirectChild(*root, hubName) : nullptr)
            MountPlatesOnHub(*root, *hub, plates);
        auto m = star ? Motion(T::FallBack, 0.085f, 90, 0, 0.14f, 0.62f) : Motion(T::FallBack, 0.08f, 90, 0, 0.1f, 0.55f);
        m.returnAfterHit = m.disableColliderDuringMotion = m.rotateParentForMotion = true;
        for (const std::string& plate : plates)
            RegisterCourseTarget(root, plate, def, points, index, m, handles);
        // A full turn takes the star 30 seconds at 12 degrees per second and the rack 45 seconds
        // at 8.
        if (root)
            AddSpinner(*root, hubName, star ? 12.0f : 8.0f);
    } else {
        vk::SceneObject* root = unit("Steel66", {"Steel66"}, "Steel66");
        RegisterCourseTarget(root, "Steel66", def, points, index, Motion(T::None, 0, 0, 0, 0, 0.55f), handles);
    }
}

} // namespace

void InstallTimedPlinkingCourse()
{
    SetTimedPlinkingCourseHooks({&BuildStructuredPlinkingCourse, &GenerateTimedPlinkingCourseSpawns,
                                 [](Target* target, int score, bool isX) { HandlePlinkingTargetHit(target, score, isX); }});
}

std::vector<ReactiveTargetSpawnPoint> GenerateTimedPlinkingCourseSpawns(int targetCount, float diameter,
                                                                         const TargetDefinition& definition)
{
    std::vector<ReactiveTargetSpawnPoint> spawns = GenerateTimedPlinkingTargetSpawns(targetCount, diameter, definition);
    std::vector<int> points;
    points.reserve(spawns.size());
    // One entry for each spawn in the same order, so the summaries line up with the spawn list by
    // index.
    for (const ReactiveTargetSpawnPoint& s : spawns)
        points.push_back(s.points);
    InitializePlinkingTargetSummariesFromPoints(points);
    return spawns;
}

vk::SceneObject* BuildPlinkingModelUnit(const vk::ModelTemplate& collection, vk::SceneObject* group,
                                        const std::string& unitName, vk::Vec3 worldPosition,
                                        const std::vector<std::string>& namesToKeep,
                                        const std::vector<std::string>& placementHints)
{
    if (!group)
        return nullptr;
    vk::SceneObject* unit = collection.Instantiate(group->scene(), &group->transform());
    if (!unit)
        return nullptr;
    // The clone is renamed and moved first; its final place is corrected below, once the remaining
    // parts can be measured.
    unit->SetName(unitName);
    unit->transform().SetPosition(worldPosition);
    unit->transform().SetLocalScale(vk::Vec3(1));

    // Keep the named parts and the nodes above them; drop the rest of the collection.
    std::vector<vk::SceneObject*> all;
    CollectDescendants(unit->transform(), all);
    // Holds the unit, the named parts and their ancestors. Parts sharing an ancestor add it more
    // than once, which is harmless because the list is only searched. A child of a kept part is
    // dropped unless it is named itself.
    std::vector<vk::SceneObject*> kept{unit};
    for (vk::SceneObject* o : all)
        if (std::any_of(namesToKeep.begin(), namesToKeep.end(), [&](const std::string& n) { return IdsMatch(o->name(), n); }))
            for (vk::Transform* t = &o->transform(); t && t != &unit->transform(); t = t->parent())
                kept.push_back(&t->gameObject());
    // Goes backwards so that children are destroyed before their parents; going forwards,
    // destroying a parent could leave later entries pointing at objects already gone.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (std::find(kept.begin(), kept.end(), *it) == kept.end())
            group->scene().DestroyImmediate(*it);

    // The whole range gets the fallback-material pass once it stands; the collection brings its own.
    vk::Vec3 facing(-worldPosition.x, 0, FiringPointZ - worldPosition.z);
    // LookRotation aims the unit's forward axis at the firing line and the half turn then points
    // it downrange. A unit practically on that point has no direction to face and keeps its
    // rotation. This comes before the measuring below, because turning moves the boxes.
    if (glm::length(facing) >= 0.01f)
        unit->transform().SetRotation(vk::math::LookRotation(facing, vk::math::Up) * vk::math::AngleAxis(180, vk::math::Up));

    // The old list still holds pointers to the destroyed parts, so it is gathered anew.
    all.clear();
    CollectDescendants(unit->transform(), all);
    std::vector<vk::SceneObject*> anchors;
    for (vk::SceneObject* o : all)
        for (const std::string& hint : placementHints)
            if (IdsMatch(o->name(), hint)) {
                anchors.push_back(o);
                // One match is enough; a part fitting two hints would otherwise count twice in the
                // mean.
                break;
            }
    // Only when no name matches a hint fully is part of a name accepted, for instance "Stand"
    // within "TexasStar_Stand".
    if (anchors.empty())
        for (vk::SceneObject* o : all)
            for (const std::string& hint : placementHints)
                if (Lower(o->name()).find(Lower(hint)) != std::string::npos) {
                    anchors.push_back(o);
                    break;
                }

    vk::Vec3 shift(0);
    vk::Bounds bounds;
    if (!anchors.empty()) {
        vk::Vec3 sum(0);
        for (vk::SceneObject* anchor : anchors) {
            vk::Bounds b;
            sum += TryGetRenderBounds(*anchor, b) ? b.center : anchor->transform().position();
        }
        const vk::Vec3 mean = sum / static_cast<float>(anchors.size());
        // Moves the anchors' mean over the wanted place: with the mean at x = 2.3 and 2.0 wanted,
        // the unit shifts by -0.3. Height is left at zero here because it is set from the lowest
        // point afterwards.
        shift = vk::Vec3(worldPosition.x - mean.x, 0, worldPosition.z - mean.z);
    } else if (TryGetRenderBounds(*unit, bounds)) {
        shift = vk::Vec3(worldPosition.x - bounds.center.x, 0, worldPosition.z - bounds.center.z);
    }
    unit->transform().SetPosition(unit->transform().position() + shift);
    // Measured again after the sideways move. If the lowest drawn point is at 0.12 and the floor
    // at 0, the unit drops by 0.12; a unit that draws nothing keeps its height.
    if (TryGetRenderBounds(*unit, bounds))
        unit->transform().SetPosition(unit->transform().position() + vk::Vec3(0, worldPosition.y - bounds.min().y, 0));
    return unit;
}

void RegisterCourseTarget(vk::SceneObject* root, const std::string& childName,
                          const std::shared_ptr<TargetDefinition>& targetDefinition, int points, int summaryIndex,
                          const CourseTargetMotionSettings& motion, std::vector<ReactiveCourseTargetHandle>& courseTargets,
                          int scoreAdjustment)
{
    if (!root)
        return;
    vk::SceneObject* part = FindPart(*root, childName);
    if (!part) {
        vk::Log::Warning(Tag, "Plinking part '" + childName + "' was not found in '" + root->name() + "'.");
        return;
    }
    // Done ahead of the Target's EnsureCollider call, so that the box is already there when the
    // target looks for a collider.
    if (motion.forceBoxCollider)
        EnsureBoxCollider(*part);
    Target* target = part->GetComponent<Target>();
    if (!target)
        target = part->AddComponent<Target>();
    target->EnsureCollider();

    ReactiveSteelTargetMotion* moving = nullptr;
    if (motion.motionType != ReactiveSteelMotionType::None || motion.disableColliderAfterHit || motion.playHitAudio ||
        motion.returnAfterHit || motion.disableColliderDuringMotion) {
        vk::SceneObject* node = part;
        // The motion goes on the hinge when there is one. The unit's root is excluded, because
        // turning it would move the stand and the other plates along with the one hit.
        if (motion.rotateParentForMotion && part->transform().parent() && part->transform().parent() != &root->transform())
            node = &part->transform().parent()->gameObject();
        moving = node->GetComponent<ReactiveSteelTargetMotion>();
        if (!moving)
            moving = node->AddComponent<ReactiveSteelTargetMotion>();
        const bool falls = motion.motionType == ReactiveSteelMotionType::FallBack ||
                           motion.motionType == ReactiveSteelMotionType::FallHorizontal;
        // Given in the moving node's own frame, whereas the swing axis below is given in the frame
        // of that node's parent.
        const vk::Vec3 fallAxis = falls ? FallAxisFor(*node, *part) : vk::Vec3(1, 0, 0);
        vk::Vec3 swingAxis(0, 1, 0);
        if (motion.forceWorldUpSwingAxis) {
            const vk::Transform* above = node->transform().parent();
            // World up seen from the parent, so paddles swing about a vertical axis even when the
            // stand or the model's nodes are tilted.
            swingAxis = above ? above->InverseTransformDirection(vk::math::Up) : vk::math::Up;
        }
        moving->Configure(motion.motionType, motion.oneShot, motion.disableColliderAfterHit, motion.playHitAudio,
                          motion.returnAfterHit, motion.disableColliderDuringMotion, motion.motionDuration,
                          motion.fallAngle, motion.swingAngle, motion.hitAudioVolume, motion.returnDelay,
                          motion.returnDuration, ReturnOvershoot, fallAxis, swingAxis);
    }
    // Negative points are raised to zero; a penalty belongs in scoreAdjustment. `moving` is null
    // for a plate whose settings ask for no reaction.
    courseTargets.push_back({target, targetDefinition, std::max(points, 0), summaryIndex, moving, scoreAdjustment});
}

std::optional<PlacedTarget> BuildStructuredPlinkingCourse(vk::SceneObject* parent, const TargetDefinition& targetDefinition)
{
    if (!parent)
        return std::nullopt;
    const std::shared_ptr<vk::ModelTemplate> collection = LoadCollection();
    if (!collection) {
        vk::Log::Warning(Tag, "Missing plinking model at Resources/PlinkingTargets/ShootingTargetCollection. Falling back "
                              "to legacy reactive targets.");
        return std::nullopt;
    }
    // Everything built hangs under this one group, so each early return below can remove the
    // course by destroying it.
    vk::Scene& scene = parent->scene();
    vk::SceneObject* group = scene.CreateObject("ReactiveTargetGroup", &parent->transform());
    const std::vector<TimedPlinkingCourseSelection> selections = BuildTimedPlinkingCourseSelections();
    if (selections.empty()) {
        scene.DestroyImmediate(group);
        return std::nullopt;
    }

    ConfigureTargetScoring(selections.front().definition ? selections.front().definition.get() : &targetDefinition);
    std::vector<TimedPlinkingSelectionEntry> courseOrder;
    for (const TimedPlinkingCourseSelection& s : selections)
        courseOrder.push_back({s.definition, s.isBackRow});
    // The summaries are created in selection order, before any plate can report to them through
    // its summaryIndex.
    InitializePlinkingTargetSummariesFromSelections(courseOrder);

    std::vector<ReactiveCourseTargetHandle> handles;
    for (const TimedPlinkingCourseSelection& s : selections)
        BuildCourseUnit(*collection, group, s, s.isBackRow ? HostageBackRowPenalty : HostageFrontRowPenalty, handles);
    // Runs once all units have registered their plates, as the plates are told apart by their
    // Target.
    for (vk::Transform* unit : group->transform().children())
        ShapeFrameColliders(unit->gameObject());
    if (handles.empty()) {
        scene.DestroyImmediate(group);
        vk::Log::Warning(Tag, "Structured plinking course produced no hittable targets. Falling back to legacy reactive "
                              "targets.");
        return std::nullopt;
    }

    const auto levelTarget = GetResolvedGameplayTargetDefinition();
    std::vector<vk::Vec3> positions;
    for (const ReactiveCourseTargetHandle& handle : handles) {
        Target* target = handle.target.Get();
        if (!target)
            continue;
        const int summaryIndex = handle.summaryIndex;
        const int adjustment = handle.scoreAdjustment;
        // The callback copies a Ref instead of a raw pointer, so a hit arriving after the motion
        // is gone just skips the movement.
        const vk::Ref<ReactiveSteelTargetMotion> motion = handle.motion;
        auto onHit = [summaryIndex, adjustment, motion](Target*, int, bool) {
            // The hostage silhouette carries index -1: its hits are not recorded in a summary but
            // still apply the adjustment below.
            if (summaryIndex >= 0)
                RecordPlinkingTargetHit(summaryIndex);
            ApplyScoreAdjustment(adjustment);
            if (ReactiveSteelTargetMotion* m = motion.Get())
                m->TriggerHit();
        };
        // The plate's own definition comes first, then the level's, then the one passed in, so
        // ConfigureRuntime is always given a definition.
        const TargetDefinition* definition = handle.definition ? handle.definition.get() : levelTarget.get();
        target->ConfigureRuntime(definition ? definition : &targetDefinition, summaryIndex, handle.points, onHit);
        // Assigned after ConfigureRuntime, so the handle's value is the one that stands.
        target->points = handle.points;
        // Every registered plate adds its position, so a duel tree with six paddles contributes
        // six entries to the mean distance and a single plate one.
        positions.push_back(target->transform().position());
    }
    return PlacedTarget{group, positions.empty() ? 0 : MeanDistanceFromFiringLine(positions)};
}

} // namespace velkaro::RuntimeBootstrap
