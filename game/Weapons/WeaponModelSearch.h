#pragma once
// Searches and small operations on a gun model's node tree, shared by the parts of the weapon view.
// Gun models come from different sources with different naming habits, so parts are found by scored
// keywords rather than exact names. Stateless; every function tolerates a null node.
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

#include "engine/core/Transform.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vk {
class Renderer;
struct Bounds;
} // namespace vk

namespace velkaro::model_search {

std::string Lower(std::string_view text);
bool Contains(const std::string& s, std::string_view part);
bool EndsWith(const std::string& s, std::string_view tail);
bool ContainsAny(const std::string& s, std::initializer_list<std::string_view> parts);

// Depth first in hierarchy order, the root first, inactive nodes included.
template <typename F> void Walk(vk::SceneObject* node, F&& visit)
{
    visit(node);
    for (vk::Transform* child : node->transform().children())
        Walk(&child->gameObject(), visit);
}

// Best-scoring node whose lower-cased name contains the keyword (see the .cpp for the score).
vk::SceneObject* FindLocator(vk::SceneObject* root, std::string_view keyword);
// The slide by name ("slide", "bolt"), else the highest drawn part above the grip.
vk::SceneObject* FindSlideTransform(vk::SceneObject* root);
// Nodes from this one up to the top of the scene, itself included (0 for none).
int GetTransformDepth(const vk::SceneObject* node);
void SetRenderersEnabled(vk::SceneObject* root, bool enabled);
bool IsAmmoName(std::string_view name);

// The components of one type on the node and everything under it, inactive ones included.
template <typename T> std::vector<T*> AllUnder(const vk::SceneObject* root)
{
    std::vector<T*> out;
    if (root)
        root->GetComponentsInChildren<T>(out, true);
    return out;
}

// The node is the ancestor or lies under it.
bool IsUnder(const vk::SceneObject* node, const vk::SceneObject* ancestor);
// World box around every drawn part under the root; false when it has none.
bool TryGetRendererBounds(const vk::SceneObject* root, vk::Bounds& bounds);
// The eight corners of a drawn part's box, in world space: its mesh's own box carried through its
// placement where it has a mesh (a tilted magazine's world box would reach well past its ends).
void ForEachPartCorner(const vk::Renderer& renderer, const std::function<void(vk::Vec3)>& visit);
// A box collider around the drawn parts, so that the gesture recogniser can hit-test the part;
// nothing when the object already has a collider anywhere under it or draws nothing.
void EnsureTouchCollider(vk::SceneObject* object);

} // namespace velkaro::model_search
