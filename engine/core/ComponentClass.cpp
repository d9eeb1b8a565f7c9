/*
 * Keeps one lazily made record per dynamic component type and hands out the slot numbers under
 * which Learn stores the answers that Is reads back.
 */
#include "engine/core/ComponentClass.h"

#include "engine/core/Component.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace vk {

ComponentClass& ComponentClass::Of(const Component& instance)
{
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
    auto& record = classes[std::type_index(typeid(instance))];
    if (!record)
        record = std::make_unique<ComponentClass>();
    return *record;
}

std::uint32_t ComponentClass::NewQuerySlot()
{
    static std::uint32_t next = 0;
    return next++;
}

bool ComponentClass::Learn(std::uint32_t slot, bool answer)
{
    // Slots skipped by the growth stay at -1, not asked: learning slot 5 first leaves 0 to 4 open.
    if (slot >= answers_.size())
        answers_.resize(slot + 1, -1);
    answers_[slot] = answer ? 1 : 0;
    return answer;
}

} // namespace vk
