#pragma once
// What the engine has learnt about one concrete component class: for each type a lookup has asked
// about (GetComponent<T>, FindObjectsOfType<T>, ...), whether components of the class are one. An
// answer is learnt once, from a dynamic_cast of the first instance asked about, and is a table read
// from then on, so the frame loop's lookups cost no walks through type_info. A component points at
// its class from the moment it is attached to an object (SceneObject::AddComponent).
//
// Like the scenes that use it, the table belongs to the one thread that runs the engine.
#include <cstdint>
#include <vector>

namespace vk {

class Component;

class ComponentClass {
public:
    // The record of instance's dynamic type, made on first use and kept for the program's life.
    static ComponentClass& Of(const Component& instance);

    // A number per type ever asked about (0, 1, 2... program-wide), indexing the answers.
    template <typename T> static std::uint32_t QuerySlot()
    {
        static const std::uint32_t slot = NewQuerySlot();
        return slot;
    }

    // Whether instance, which is of this class, is a T.
    template <typename T> bool Is(Component* instance)
    {
        const std::uint32_t slot = QuerySlot<T>();
        if (slot < answers_.size() && answers_[slot] >= 0)
            return answers_[slot] != 0;
        return Learn(slot, dynamic_cast<T*>(instance) != nullptr);
    }

private:
    static std::uint32_t NewQuerySlot();
    bool Learn(std::uint32_t slot, bool answer);

    std::vector<std::int8_t> answers_; // by query slot: -1 not asked yet, 0 no, 1 yes
};

} // namespace vk
