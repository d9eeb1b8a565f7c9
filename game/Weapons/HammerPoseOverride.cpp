/*
 * Finds a hammer node by name below its own object and multiplies a drop rotation onto the node's
 * local rotation. Awake and OnEnable both lead to Apply, which gets the node from FindHammer and
 * the turn from GetDropRotation.
 */
#include "Weapons/HammerPoseOverride.h"

#include "Content/IdText.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cctype>

namespace velkaro {
namespace {

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// Depth-first: a matching child wins over its own subtree and over later siblings. The key must
// already be lower case, since only the names are lowered here.
vk::SceneObject* FindFirstNamed(vk::SceneObject* node, const std::string& key)
{
    for (vk::Transform* child : node->transform().children()) {
        vk::SceneObject* object = &child->gameObject();
        if (Lower(object->name()).find(key) != std::string::npos)
            return object;
        if (vk::SceneObject* found = FindFirstNamed(object, key))
            return found;
    }
    return nullptr;
}

} // namespace

vk::Quat HammerPoseOverride::GetDropRotation() const
{
    if (useAxisDrop) {
        // The squared length is compared, so an axis shorter than 0.01 falls back to -X instead of
        // being divided by a near-zero length.
        const vk::Vec3 axis = glm::dot(hammerDropAxisLocal, hammerDropAxisLocal) > 0.0001f
                                  ? glm::normalize(hammerDropAxisLocal)
                                  : vk::Vec3(-1, 0, 0);
        return vk::math::AngleAxis(hammerDropAngle, axis);
    }
    return vk::math::Euler(glm::dot(hammerDropEuler, hammerDropEuler) > 0.0001f ? hammerDropEuler : hammerDownEuler);
}

vk::SceneObject* HammerPoseOverride::FindHammer()
{
    // A failed search caches nothing and is repeated on the next call.
    if (!hammer) {
        const std::string key = IsBlankText(hammerNameContains) ? "hammer" : Lower(hammerNameContains);
        hammer = FindFirstNamed(gameObject(), key);
    }
    return hammer.Get();
}

bool HammerPoseOverride::Apply()
{
    vk::SceneObject* node = FindHammer();
    if (!node)
        return false;
    vk::Transform& t = node->transform();
    t.SetLocalRotation(t.localRotation() * GetDropRotation());
    return true;
}

void HammerPoseOverride::Awake()
{
    if (applyOnAwake)
        Apply();
}

void HammerPoseOverride::OnEnable()
{
    if (applyOnEnable)
        Apply();
}

} // namespace velkaro
