/*
 * Records the pointers from a transform up to its root and later compares the current chain with
 * them, without dereferencing the recorded ones.
 */
#include "engine/ui/UiComponent.h"

#include "engine/core/Transform.h"

namespace vk {

bool AncestorChain::Matches(const Transform* start) const
{
    if (generation_ != UiComponent::generation())
        return false;
    size_t depth = 0;
    for (const Transform* t = start; t; t = t->parent(), ++depth)
        if (depth >= chain_.size() || chain_[depth] != t)
            return false;
    // A chain that has become shorter must fail too.
    return depth == chain_.size();
}

void AncestorChain::Record(const Transform* start)
{
    generation_ = UiComponent::generation();
    chain_.clear();
    for (const Transform* t = start; t; t = t->parent())
        chain_.push_back(t);
}

} // namespace vk
