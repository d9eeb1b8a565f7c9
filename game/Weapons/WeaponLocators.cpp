#include "Weapons/WeaponLocators.h"

#include "Input/RangeGestureInput.h"
#include "Weapons/WeaponModelSearch.h"
#include "engine/core/Scene.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

#include <algorithm>
#include <vector>

namespace velkaro {
namespace {

using namespace model_search;

vk::SceneObject* FindFirst(vk::SceneObject* root, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys)
        if (vk::SceneObject* found = FindLocator(root, key))
            return found;
    return nullptr;
}

vk::SceneObject* EnsureAnchor(vk::Ref<vk::SceneObject>& anchor, const char* name, vk::SceneObject* parent,
                              vk::Vec3 localPosition)
{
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
        const vk::Bounds b = mesh->bounds().Transformed(toPart * filter->transform().localToWorldMatrix());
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
    if (anchor || !part || !TryGetPartBounds(part, bounds))
        return anchor.Get();
    return EnsureAnchor(anchor, name, part, {bounds.min().x, bounds.center.y, rearEnd ? bounds.min().z : bounds.center.z});
}

// The first node, in hierarchy order, whose lower-case name contains one of the keys (an anchor made
// by an earlier binding is not a part).
vk::SceneObject* FindControlPart(vk::SceneObject* root, std::initializer_list<std::string_view> keys)
{
    vk::SceneObject* found = nullptr;
    Walk(root, [&](vk::SceneObject* node) {
        const std::string name = Lower(node->name());
        if (!found && ContainsAny(name, keys) && !Contains(name, "anchor"))
            found = node;
    });
    return found;
}

vk::SceneObject* FindMagazineInsertAxisLocator(vk::SceneObject* root)
{
    vk::SceneObject* best = nullptr;
    int bestScore = 0;
    Walk(root, [&](vk::SceneObject* node) {
        const std::string name = Lower(node->name());
        if (!(Contains(name, "magazine") || Contains(name, "mag")) || !Contains(name, "axis") || !Contains(name, "insert"))
            return;
        int score = (Contains(name, "magazine") ? 35 : 0) + 35 + 25;
        if (ContainsAny(name, {"socket", "anchor", "locator", "location"}))
            score -= 12;
        score -= GetTransformDepth(node);
        if (!best || score > bestScore) {
            best = node;
            bestScore = score;
        }
    });
    return best;
}

} // namespace

void WeaponLocators::FindModelLocators(vk::SceneObject* gun)
{
    barrelLocation = FindFirst(gun, {"barrel", "muzzle"});
    ejectionLocation = FindFirst(gun, {"ejection", "eject", "casing"});
    rearSightLocation = FindLocator(gun, "rearsightnotch");

    vk::SceneObject* axis = FindMagazineInsertAxisLocator(gun);
    magazineInsertAxis = axis;
    vk::SceneObject* axisParent = axis && axis->transform().parent() ? &axis->transform().parent()->gameObject() : nullptr;
    vk::SceneObject* magazine = FindFirst(gun, {"magazinesocket", "magazine socket", "magazine"});
    if (axisParent)
        magazine = axisParent;
    else if (!magazine && axis)
        magazine = axis;
    magazineLocation = magazine;

    if (!triggerTransform)
        triggerTransform = FindLocator(gun, "trigger");
}

void WeaponLocators::EnsureHotspotAnchors(vk::SceneObject* gun, const WeaponViewSettings::Hotspots& offsets,
                                          RangeGestureInput* gestures)
{
    vk::SceneObject* anchorParent = triggerTransform ? triggerTransform.Get() : gun;
    // A model that carries the controls as parts gets its hotspots on them; the profile's offsets from
    // the trigger are for models without.
    EnsurePartAnchor(slideReleaseAnchor, "SlideReleaseAnchor",
                     FindControlPart(gun, {"slidestop", "slide_stop", "slidecatch", "slidelock"}), true);
    EnsurePartAnchor(magazineReleaseAnchor, "MagazineReleaseAnchor",
                     FindControlPart(gun, {"magazinerelease", "magazine_release", "magazinecatch", "magrelease"}), false);
    if (vk::SceneObject* anchor =
            EnsureAnchor(slideReleaseAnchor, "SlideReleaseAnchor", anchorParent, offsets.slideReleaseAnchorOffset);
        anchor && gestures)
        gestures->SetSlideReleaseAnchor(&anchor->transform());
    if (vk::SceneObject* anchor =
            EnsureAnchor(magazineReleaseAnchor, "MagazineReleaseAnchor", anchorParent, offsets.magazineReleaseAnchorOffset);
        anchor && gestures)
        gestures->SetMagazineReleaseAnchor(&anchor->transform());
}

void WeaponLocators::FindMountFallbacks(vk::SceneObject* mount)
{
    if ((barrelLocation && ejectionLocation) || !mount)
        return;
    if (!barrelLocation)
        barrelLocation = FindFirst(mount, {"barrel", "muzzle"});
    if (!ejectionLocation)
        ejectionLocation = FindFirst(mount, {"ejection", "eject", "casing"});
}

void WeaponLocators::ForgetModelLocators()
{
    barrelLocation = ejectionLocation = magazineLocation = magazineInsertAxis = rearSightLocation = nullptr;
}

void WeaponLocators::ForgetAnchors() { triggerTransform = slideReleaseAnchor = magazineReleaseAnchor = nullptr; }

} // namespace velkaro
