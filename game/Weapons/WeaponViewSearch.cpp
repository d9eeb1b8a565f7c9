// WeaponView's searches of the gun model: locators and parts by name, materials, layers, sound paths.
// Gun models come from different sources with different naming habits, so parts are found by scored
// keywords rather than exact names.
#include "Content/IdText.h"
#include "Input/RangeGestureInput.h"
#include "Content/WeaponDefinition.h"
#include "Weapons/WeaponView.h"
#include "engine/core/Scene.h"
#include "engine/platform/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace velkaro {
namespace {

// Keyword tests in this file compare against lower-case literals, so a name has to pass through
// here first. The unsigned char parameter matters: std::tolower is undefined for negative values,
// which a plain char can hold for bytes outside ASCII.
std::string Lower(std::string_view text)
{
    std::string s(text);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Case-sensitive, so both sides must already be lower case. An empty part matches every string,
// which is why FindLocator turns away an empty key before it searches.
bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

bool ContainsAny(const std::string& s, std::initializer_list<std::string_view> parts)
{
    return std::any_of(parts.begin(), parts.end(), [&](std::string_view p) { return Contains(s, p); });
}

bool EndsWith(const std::string& s, std::string_view tail)
{
    // The size test has to come first: the sizes are unsigned, so with a tail longer than the
    // string the subtraction would wrap to a huge position.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Depth first in hierarchy order, the root first, inactive nodes included.
template <typename F> void Walk(vk::SceneObject* node, F&& visit)
{
    // There is no early exit, so a visitor that wants the first match has to ignore later ones
    // itself. The visitors here only record a node and leave the hierarchy alone while its
    // children are being iterated.
    visit(node);
    for (vk::Transform* child : node->transform().children())
        Walk(&child->gameObject(), visit);
}

vk::SceneObject* EnsureAnchor(vk::Ref<vk::SceneObject>& anchor, const char* name, vk::SceneObject* parent,
                              vk::Vec3 localPosition)
{
    // An anchor that already exists is returned as it stands, without being moved to
    // localPosition. This lets a part-based anchor win over the later offset-based call for the
    // same reference. With neither an anchor nor a parent the result is null.
    if (anchor || !parent)
        return anchor.Get();
    vk::SceneObject* node = parent->scene().CreateObject(name, &parent->transform());
    node->transform().SetLocalPosition(localPosition);
    node->transform().SetLocalRotation(vk::math::Identity());
    anchor = node;
    return node;
}

// The box around a part's meshes (its children's too) in the part's own space.
bool TryGetPartBounds(vk::SceneObject* part, vk::Bounds& bounds)
{
    std::vector<vk::MeshFilter*> filters;
    part->GetComponentsInChildren<vk::MeshFilter>(filters, true);
    const vk::Mat4 toPart = part->transform().worldToLocalMatrix();
    bool found = false;
    for (const vk::MeshFilter* filter : filters) {
        const std::shared_ptr<vk::Mesh>& mesh = filter->sharedMesh();
        if (!mesh || mesh->vertexCount() == 0)
            continue;
        // Mesh space to world to the part's space, so boxes from children with their own offsets
        // and rotations can be merged in one frame.
        const vk::Bounds b = mesh->bounds().Transformed(toPart * filter->transform().localToWorldMatrix());
        // The first box replaces whatever the caller passed in; merging it instead would stretch
        // the result to include that starting value. When no mesh has vertices, bounds stays
        // untouched and the result is false.
        if (found)
            bounds.Encapsulate(b);
        else
            bounds = b;
        found = true;
    }
    return found;
}

// A release hotspot on the modelled control the player sees: on the part's outer face (the gun's left,
// -x, where the operation pose shows it), half way up. The magazine catch's round hotspot is centred on
// the button; the slide release's reaches forward from its anchor (towards the muzzle on screen), so
// its anchor is the lever's rear end.
vk::SceneObject* EnsurePartAnchor(vk::Ref<vk::SceneObject>& anchor, const char* name, vk::SceneObject* part,
                                  bool rearEnd)
{
    vk::Bounds bounds;
    // A null result here is not final: the anchor stays empty, and ResolveWeaponLocators then
    // places it from the profile's offset.
    if (anchor || !part || !TryGetPartBounds(part, bounds))
        return anchor.Get();
    // For a box from (-0.01, 0, -0.02) to (0.01, 0.01, 0.04) the anchor lands at (-0.01, 0.005,
    // -0.02) with rearEnd and at (-0.01, 0.005, 0.01) without.
    return EnsureAnchor(anchor, name, part, {bounds.min().x, bounds.center.y, rearEnd ? bounds.min().z : bounds.center.z});
}

// The first node, in hierarchy order, whose lower-case name contains one of the keys (an anchor made
// by an earlier binding is not a part).
vk::SceneObject* FindControlPart(vk::SceneObject* root, std::initializer_list<std::string_view> keys)
{
    // Position in the hierarchy decides and the order of the keys does not, unlike findFirst in
    // ResolveWeaponLocators, where an earlier key beats a later one.
    vk::SceneObject* found = nullptr;
    Walk(root, [&](vk::SceneObject* node) {
        const std::string name = Lower(node->name());
        if (!found && ContainsAny(name, keys) && !Contains(name, "anchor"))
            found = node;
    });
    return found;
}

// Only names holding "mag", "axis" and "insert" together qualify, and the score ranks those.
// "MagazineInsertAxis" at depth 3 gets 35 + 35 + 25 - 3 = 92, while "mag_insert_axis" at the same
// depth gets 57. Null when nothing qualifies; root must not be null, as Walk visits it unchecked.
vk::SceneObject* FindMagazineInsertAxisLocator(vk::SceneObject* root)
{
    vk::SceneObject* best = nullptr;
    int bestScore = 0;
    Walk(root, [&](vk::SceneObject* node) {
        const std::string name = Lower(node->name());
        if (!(Contains(name, "magazine") || Contains(name, "mag")) || !Contains(name, "axis") || !Contains(name, "insert"))
            return;
        int score = (Contains(name, "magazine") ? 35 : 0) + 35 + 25;
        // A marker word lowers the score here, the reverse of FindLocator, so a node named plainly
        // as the axis is preferred to a socket or anchor that also carries the words.
        if (ContainsAny(name, {"socket", "anchor", "locator", "location"}))
            score -= 12;
        score -= WeaponView::GetTransformDepth(node);
        if (!best || score > bestScore) {
            best = node;
            bestScore = score;
        }
    });
    return best;
}

} // namespace

// Scores each node whose name contains the keyword and returns the highest, or null if none does.
// For "barrel", at equal depth, "BarrelLocation" (+80) beats "Barrel" (+35), which beats
// "Barrel_Mesh" (-25). The bonuses are separate tests and add up, so a name with both "locator"
// and "socket" gets 145 before depth is taken off.
vk::SceneObject* WeaponView::FindLocator(vk::SceneObject* root, std::string_view keyword)
{
    const std::string key = Lower(keyword);
    if (!root || key.empty())
        return nullptr;
    vk::SceneObject* best = nullptr;
    int bestScore = 0;
    Walk(root, [&](vk::SceneObject* node) {
        const std::string name = Lower(node->name());
        if (!Contains(name, key))
            return;
        int score = 0;
        if (ContainsAny(name, {"location", "locator"}))
            score += 80;
        if (ContainsAny(name, {"socket", "port", "anchor"}))
            score += 65;
        if (name == key || EndsWith(name, key))
            score += 35;
        if (ContainsAny(name, {"mesh", "model", "renderer"}))
            score -= 25;
        // Depth is counted from the scene's root, but what lies above the search root costs each
        // candidate the same, so in effect the node nearer the search root wins between otherwise
        // equal names.
        score -= GetTransformDepth(node);
        // The strict comparison keeps the earlier node in hierarchy order on a tie. Testing best
        // as well lets the first match in even when its score is negative, as a deep node with a
        // mesh-like name can have.
        if (!best || score > bestScore) {
            best = node;
            bestScore = score;
        }
    });
    return best;
}

vk::SceneObject* WeaponView::FindSlideTransform(vk::SceneObject* root)
{
    if (!root)
        return nullptr;
    vk::SceneObject* named = nullptr;
    Walk(root, [&](vk::SceneObject* node) {
        const std::string name = Lower(node->name());
        // The root is visited too, so a gun whose own name contains one of these words is returned
        // whole as the slide.
        if (!named && (Contains(name, "slide") || Contains(name, "bolt")))
            named = node;
    });
    if (named)
        return named;
    // No part says it is the slide: on a pistol it is the highest drawn part above the grip.
    std::vector<vk::Renderer*> renderers;
    root->GetComponentsInChildren<vk::Renderer>(renderers, true);
    vk::SceneObject* best = nullptr;
    float bestHeight = 0;
    for (vk::Renderer* r : renderers) {
        vk::SceneObject* node = r->gameObject();
        const std::string name = Lower(node->name());
        // The root is skipped because its renderer stands for the whole gun, and the named parts
        // because they must not be taken for the slide however high they sit.
        if (node == root || ContainsAny(name, {"magazine", "clip", "grip"}))
            continue;
        // Height is taken along the gun's own y axis, so the choice does not change with how the
        // gun is held or turned in the world.
        const float height = root->transform().InverseTransformPoint(r->bounds().center).y;
        if (!best || height > bestHeight) {
            best = node;
            bestHeight = height;
        }
    }
    return best;
}

// Counts the node itself: a node without a parent has depth 1, its child 2, and null gives 0. The
// searches subtract this from their scores.
int WeaponView::GetTransformDepth(const vk::SceneObject* node)
{
    int depth = 0;
    for (const vk::Transform* t = node ? &node->transform() : nullptr; t; t = t->parent())
        ++depth;
    return depth;
}

// Switches the renderers and not the nodes, so the active state of the nodes is left alone.
void WeaponView::SetRenderersEnabled(vk::SceneObject* root, bool enabled)
{
    if (!root)
        return;
    std::vector<vk::Renderer*> renderers;
    root->GetComponentsInChildren<vk::Renderer>(renderers, true);
    for (vk::Renderer* r : renderers)
        r->SetEnabled(enabled);
}

void WeaponView::SetLayerRecursively(vk::SceneObject* object, int layer)
{
    if (object)
        object->SetLayerRecursively(layer);
}

bool WeaponView::IsAmmoName(std::string_view name)
{
    // A substring match in any letter case, so "Bullet_01" and "TopRound" both count. "cartrige"
    // is listed because it does not contain "cartridge" and would be missed otherwise.
    return ContainsAny(Lower(name), {"bullet", "cartridge", "cartrige", "round", "shell", "casing"});
}

// Maps 0..360 to the signed range above -180 up to 180: 350 becomes -10, and 180 stays 180. It
// subtracts one turn at most and passes negative input through, so larger angles must be reduced
// before the call.
float WeaponView::NormalizeAngle(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }

float WeaponView::ApplyDeadZone(float value, float deadZone)
{
    const float magnitude = std::abs(value);
    if (magnitude <= deadZone)
        return 0;
    // Subtracting the zone makes the output start from zero at its edge instead of jumping: with a
    // zone of 0.2, 0.5 gives 0.3 and -0.5 gives -0.3.
    return (value < 0 ? -1.0f : 1.0f) * (magnitude - deadZone);
}

// Turns a path as written in weapon data into a resource key without prefix, extension or outer
// slashes: "Resources\Audio\Shot.wav" becomes "Audio/Shot". Backslashes go first because the
// prefix and extension steps look only for forward slashes.
std::string WeaponView::NormalizeAudioPath(std::string_view raw)
{
    std::string path(raw);
    std::replace(path.begin(), path.end(), '\\', '/');
    path = TrimText(path);
    if (path.rfind("Resources/", 0) == 0)
        path.erase(0, std::string_view("Resources/").size());
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // Only a dot after the last slash starts an extension, so "v1.2/shot" keeps its folder name
    // intact.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.erase(dot);
    const size_t first = path.find_first_not_of('/');
    if (first == std::string::npos)
        return "";
    const size_t last = path.find_last_not_of('/');
    return path.substr(first, last - first + 1);
}

// Tries the path under the definition's resource root, then under its legacy root, then on its
// own, and returns the first clip that loads. An empty path, no running engine or no usable
// candidate gives null, so callers must accept a missing sound.
vk::AudioClipPtr WeaponView::LoadWeaponAudioClip(const WeaponDefinition* definition, std::string_view rawPath)
{
    const std::string path = NormalizeAudioPath(rawPath);
    vk::Engine* engine = vk::Engine::Current();
    if (path.empty() || !engine)
        return nullptr;
    std::vector<std::string> candidates;
    const auto add = [&](std::string candidate) {
        if (!candidate.empty() && std::find(candidates.begin(), candidates.end(), candidate) == candidates.end())
            candidates.push_back(std::move(candidate));
    };
    const auto join = [&](const std::string& root) -> std::string {
        const std::string r = NormalizeAudioPath(root);
        // An empty root yields an empty string, which add drops; otherwise the bare path would be
        // tried ahead of the legacy root.
        return r.empty() ? std::string() : NormalizeAudioPath(r + "/" + path);
    };
    if (definition) {
        add(join(definition->resourceRoot));
        add(join(definition->legacyResourceRoot));
    }
    add(path);
    // A candidate that is located but fails to load does not end the search; the next one is
    // tried.
    for (const std::string& candidate : candidates)
        if (engine->resources().Locate(candidate, {".wav", ".ogg"}).empty() == false)
            if (auto clip = vk::AudioClip::Load(engine->resources(), candidate))
                return clip;
    return nullptr;
}

void WeaponView::ApplyWeaponMaterials(vk::SceneObject* object)
{
    if (!object || !isGlock19_)
        return;
    if (vk::Engine* engine = vk::Engine::Current()) {
        // Each material is kept once loaded. One that failed stays null and is tried again at the
        // next call.
        if (!glockMainMaterial)
            glockMainMaterial = vk::Material::Load(engine->resources(), "Materials/Glock19_Main");
        if (!glockAmmoMaterial)
            glockAmmoMaterial = vk::Material::Load(engine->resources(), "Materials/Glock19_Ammo");
    }
    // With neither material available the model keeps the ones it came with.
    if (!glockMainMaterial && !glockAmmoMaterial)
        return;
    std::vector<vk::Renderer*> renderers;
    object->GetComponentsInChildren<vk::Renderer>(renderers, true);
    for (vk::Renderer* r : renderers) {
        const bool ammo = IsAmmoName(r->gameObject()->name());
        // Each kind falls back to the other's material: ammunition takes the main one if its own
        // is missing, and other parts take the ammo one through the check below. After the early
        // return above, chosen is therefore never null.
        std::shared_ptr<vk::Material> chosen = ammo && glockAmmoMaterial ? glockAmmoMaterial : glockMainMaterial;
        if (!chosen)
            chosen = glockAmmoMaterial;
        // Fills every existing slot with the same material, so a renderer with three slots keeps
        // three; one with none gets a single slot.
        std::vector<std::shared_ptr<vk::Material>> slots(std::max<size_t>(r->sharedMaterials().size(), 1), chosen);
        r->SetSharedMaterials(std::move(slots));
    }
}

// Binds the view to the nodes of the current gun model. Order matters: the trigger is found before
// the anchors that may hang from it, and the hammer before its poses are resolved. Barrel,
// ejection, rear sight and magazine are searched afresh on each call, whereas trigger, hammer and
// the two release anchors are kept while they are still set.
void WeaponView::ResolveWeaponLocators()
{
    vk::SceneObject* gun = gunRoot.Get();
    if (!gun)
        return;
    const auto findFirst = [](vk::SceneObject* root, std::initializer_list<std::string_view> keys) -> vk::SceneObject* {
        // Keys are in order of preference: any match for the first beats even a high-scoring match
        // for the second.
        for (std::string_view key : keys)
            if (vk::SceneObject* found = FindLocator(root, key))
                return found;
        return nullptr;
    };
    barrelLocation = findFirst(gun, {"barrel", "muzzle"});
    ejectionLocation = findFirst(gun, {"ejection", "eject", "casing"});
    rearSightLocation = FindLocator(gun, "rearsightnotch");

    vk::SceneObject* axis = FindMagazineInsertAxisLocator(gun);
    magazineInsertAxis = axis;
    vk::SceneObject* axisParent = axis && axis->transform().parent() ? &axis->transform().parent()->gameObject() : nullptr;
    vk::SceneObject* magazine = findFirst(gun, {"magazinesocket", "magazine socket", "magazine"});
    // The parent of the insert axis overrides the search by name: with the axis under "MagWell",
    // that node becomes the magazine location even if a "MagazineSocket" exists. The axis itself
    // serves only when it has no parent and no name matched.
    if (axisParent)
        magazine = axisParent;
    else if (!magazine && axis)
        magazine = axis;
    magazineLocation = magazine;

    if (!triggerTransform)
        triggerTransform = FindLocator(gun, "trigger");
    ResolveMagazineParts(axis);
    // The profile's anchor offsets are local to this node, so they are measured from the trigger,
    // or from the gun's root when no trigger was found.
    vk::SceneObject* anchorParent = triggerTransform ? triggerTransform.Get() : gun;
    RangeGestureInput* gestures = gestureInput.Get();
    // A model that carries the controls as parts gets its hotspots on them; the profile's offsets from
    // the trigger are for models without.
    EnsurePartAnchor(slideReleaseAnchor, "SlideReleaseAnchor",
                     FindControlPart(gun, {"slidestop", "slide_stop", "slidecatch", "slidelock"}), true);
    EnsurePartAnchor(magazineReleaseAnchor, "MagazineReleaseAnchor",
                     FindControlPart(gun, {"magazinerelease", "magazine_release", "magazinecatch", "magrelease"}), false);
    // Creates an anchor only if the part-based call above left none, so it must stay after that
    // call. The anchor is made even without a gesture input; only the registration is skipped
    // then.
    if (vk::SceneObject* anchor =
            EnsureAnchor(slideReleaseAnchor, "SlideReleaseAnchor", anchorParent, slideReleaseAnchorOffset);
        anchor && gestures)
        gestures->SetSlideReleaseAnchor(&anchor->transform());
    if (vk::SceneObject* anchor =
            EnsureAnchor(magazineReleaseAnchor, "MagazineReleaseAnchor", anchorParent, magazineReleaseAnchorOffset);
        anchor && gestures)
        gestures->SetMagazineReleaseAnchor(&anchor->transform());
    if (slideTransform && gestures)
        gestures->SetSlideRoot(&slideTransform->transform());
    if (slideTransform) {
        SetLayerRecursively(slideTransform.Get(), gun->layer());
        EnsureTouchCollider(slideTransform.Get());
    }
    if (!hammerTransform)
        hammerTransform = FindLocator(gun, "hammer");
    ResolveHammerPoses();

    // A model without its own muzzle or port node: the rig may have put one on the mount.
    if ((!barrelLocation || !ejectionLocation) && gunMount) {
        // Only the missing locator is looked up on the mount, so one found on the model itself is
        // never replaced.
        if (!barrelLocation)
            barrelLocation = findFirst(gunMount.Get(), {"barrel", "muzzle"});
        if (!ejectionLocation)
            ejectionLocation = findFirst(gunMount.Get(), {"ejection", "eject", "casing"});
    }
    HideLooseAmmoInGun();
}

} // namespace velkaro
