/*
 * Finds parts of a gun model by name or shape and measures or alters what is drawn there. The name
 * searches lower-case each node's name and look for substrings, using Walk to visit the tree and,
 * for locators, a score to settle between several matches. The geometric helpers gather renderers
 * with AllUnder and work from their boxes. Nothing is cached, so a result holds only as long as
 * the tree it was taken from.
 */
#include "Weapons/WeaponModelSearch.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Bounds.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cctype>

namespace velkaro::model_search {
namespace {

// The three low bits of i pick the sign on x, y and z: i = 5 (binary 101) gives +x, -y, +z.
template <typename F> void ForEachCorner(const vk::Bounds& b, F&& visit)
{
    for (int i = 0; i < 8; ++i)
        visit(b.center + vk::Vec3(i & 1 ? b.extents.x : -b.extents.x, i & 2 ? b.extents.y : -b.extents.y,
                                  i & 4 ? b.extents.z : -b.extents.z));
}

} // namespace

std::string Lower(std::string_view text)
{
    std::string s(text);
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which a plain char may hold in non-ASCII names.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool Contains(const std::string& s, std::string_view part) { return s.find(part) != std::string::npos; }

bool ContainsAny(const std::string& s, std::initializer_list<std::string_view> parts)
{
    return std::any_of(parts.begin(), parts.end(), [&](std::string_view p) { return Contains(s, p); });
}

bool EndsWith(const std::string& s, std::string_view tail)
{
    // The size test comes first, since the subtraction would wrap around for a name shorter than
    // the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

vk::SceneObject* FindLocator(vk::SceneObject* root, std::string_view keyword)
{
    const std::string key = Lower(keyword);
    // An empty key would be contained in every name, so it finds nothing instead.
    if (!root || key.empty())
        return nullptr;
    vk::SceneObject* best = nullptr;
    int bestScore = 0;
    Walk(root, [&](vk::SceneObject* node) {
        const std::string name = Lower(node->name());
        if (!Contains(name, key))
            return;
        // For the key "muzzle", "MuzzleLocator" at depth 3 scores 80 - 3 = 77 and beats a plain
        // "Muzzle" at depth 2 with 35 - 2 = 33.
        int score = 0;
        if (ContainsAny(name, {"location", "locator"}))
            score += 80;
        if (ContainsAny(name, {"socket", "port", "anchor"}))
            score += 65;
        if (name == key || EndsWith(name, key))
            score += 35;
        if (ContainsAny(name, {"mesh", "model", "renderer"}))
            score -= 25;
        // Shallower nodes win between otherwise equal names. Ancestors above the root add the same
        // amount to every candidate, so they do not affect the choice.
        score -= GetTransformDepth(node);
        // The first match is taken whatever its score, as scores can be negative; on a tie the
        // node met earlier stays.
        if (!best || score > bestScore) {
            best = node;
            bestScore = score;
        }
    });
    return best;
}

vk::SceneObject* FindSlideTransform(vk::SceneObject* root)
{
    if (!root)
        return nullptr;
    vk::SceneObject* named = nullptr;
    Walk(root, [&](vk::SceneObject* node) {
        const std::string name = Lower(node->name());
        // Walk cannot be stopped early, so the test on named is what keeps the first match in
        // hierarchy order.
        if (!named && (Contains(name, "slide") || Contains(name, "bolt")))
            named = node;
    });
    if (named)
        return named;
    // No part says it is the slide: on a pistol it is the highest drawn part above the grip.
    vk::SceneObject* best = nullptr;
    float bestHeight = 0;
    for (vk::Renderer* r : AllUnder<vk::Renderer>(root)) {
        vk::SceneObject* node = r->gameObject();
        const std::string name = Lower(node->name());
        if (node == root || ContainsAny(name, {"magazine", "clip", "grip"}))
            continue;
        // Height is measured along the root's own y axis, so the answer does not depend on how the
        // gun is held at the moment.
        const float height = root->transform().InverseTransformPoint(r->bounds().center).y;
        if (!best || height > bestHeight) {
            best = node;
            bestHeight = height;
        }
    }
    return best;
}

int GetTransformDepth(const vk::SceneObject* node)
{
    int depth = 0;
    for (const vk::Transform* t = node ? &node->transform() : nullptr; t; t = t->parent())
        ++depth;
    return depth;
}

void SetRenderersEnabled(vk::SceneObject* root, bool enabled)
{
    for (vk::Renderer* r : AllUnder<vk::Renderer>(root))
        r->SetEnabled(enabled);
}

bool IsAmmoName(std::string_view name)
{
    // Substrings suffice, so "Shell_02" counts; the list also takes the spelling without the d.
    return ContainsAny(Lower(name), {"bullet", "cartridge", "cartrige", "round", "shell", "casing"});
}

bool IsUnder(const vk::SceneObject* node, const vk::SceneObject* ancestor)
{
    return node && ancestor && (node == ancestor || node->transform().IsChildOf(ancestor->transform()));
}

bool TryGetRendererBounds(const vk::SceneObject* root, vk::Bounds& bounds)
{
    bool found = false;
    for (vk::Renderer* r : AllUnder<vk::Renderer>(root)) {
        // The first box replaces whatever the caller passed in, so the old value never widens the
        // result. With no renderers, bounds is left untouched.
        if (!found)
            bounds = r->bounds();
        else
            bounds.Encapsulate(r->bounds());
        found = true;
    }
    return found;
}

void ForEachPartCorner(const vk::Renderer& renderer, const std::function<void(vk::Vec3)>& visit)
{
    const auto* filter = renderer.gameObject()->GetComponent<vk::MeshFilter>();
    if (!filter || !filter->sharedMesh()) {
        ForEachCorner(renderer.bounds(), visit);
        return;
    }
    const vk::Mat4 toWorld = renderer.gameObject()->transform().localToWorldMatrix();
    // The w of 1 makes the matrix apply the node's position as well as its rotation and scale.
    ForEachCorner(filter->sharedMesh()->bounds(), [&](vk::Vec3 corner) { visit(vk::Vec3(toWorld * vk::Vec4(corner, 1.0f))); });
}

void EnsureTouchCollider(vk::SceneObject* object)
{
    if (!object || object->GetComponentInChildren<vk::Collider>(true))
        return;
    vk::Bounds bounds;
    if (!TryGetRendererBounds(object, bounds))
        return;
    vk::Transform& t = object->transform();
    // The floor keeps the division below from hitting zero on a flattened axis. The collider's
    // size is local: a drawn width of 0.1 on an unrotated object at scale 0.5 needs a size of 0.2.
    const vk::Vec3 scale = glm::max(t.lossyScale(), vk::Vec3(0.0001f));
    auto* box = object->AddComponent<vk::BoxCollider>();
    box->SetCenter(t.InverseTransformPoint(bounds.center));
    box->SetSize(bounds.extents * 2.0f / scale);
}

} // namespace velkaro::model_search
