/*
 * Combines the groups on an object and its ancestors into one effect. CanvasGroup::EffectOn
 * searches the ancestors on each call, while CanvasGroupEffectCache keeps the groups it found and
 * searches again only when the chain no longer matches.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace vk {

namespace {

void Apply(const CanvasGroup& g, CanvasGroup::Effect& e)
{
    if (!g.enabled())
        return;
    // Alphas multiply: 0.8 inside 0.5 gives 0.4. A switch stays on only if no enabled group turns
    // it off.
    e.alpha *= std::clamp(g.alpha, 0.0f, 1.0f);
    e.interactable = e.interactable && g.interactable;
    e.blocksRaycasts = e.blocksRaycasts && g.blocksRaycasts;
}

template <typename F> void ForEachGroupAlong(const SceneObject* object, F&& f)
{
    // A null object visits nothing, which leaves the default effect.
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        for (const auto& c : t->gameObject().components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !g->IsDestroyPending())
                f(*g);
}

} // namespace

CanvasGroup::Effect CanvasGroup::EffectOn(const SceneObject* object)
{
    Effect e;
    ForEachGroupAlong(object, [&](const CanvasGroup& g) { Apply(g, e); });
    return e;
}

CanvasGroup::Effect CanvasGroupEffectCache::EffectOn(const SceneObject* object)
{
    const Transform* start = object ? &object->transform() : nullptr;
    if (!chain_.Matches(start)) {
        chain_.Record(start);
        groups_.clear();
        ForEachGroupAlong(object, [&](CanvasGroup& g) { groups_.emplace_back(&g); });
    }
    // Only the list is cached; values are read afresh, so a changed alpha or switch shows at once.
    CanvasGroup::Effect e;
    for (const Ref<CanvasGroup>& ref : groups_)
        if (const CanvasGroup* g = ref.Get(); g && !g->IsDestroyPending())
            Apply(*g, e);
    return e;
}

} // namespace vk
