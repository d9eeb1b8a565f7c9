#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace vk {

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject* object)
{
    Effect e;
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        std::vector<CanvasGroup*> groups;
        t->gameObject().GetComponents(groups);
        for (const CanvasGroup* g : groups) {
            if (!g->enabled())
                continue;
            e.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        }
    }
    return e;
}

} // namespace vk
