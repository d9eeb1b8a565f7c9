#pragma once
// Private to engine/physics: an open-addressing table from a pair of colliders to a number, for the
// contact bookkeeping of each physics step. Clear keeps the storage, so once a scene has seen its
// busiest step, later steps find and insert pairs without allocating.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace vk {

class Collider;

class ColliderPairIndex {
public:
    void Clear()
    {
        for (Slot& s : slots_)
            s = Slot{};
        count_ = 0;
    }

    // Room for pairs without growing (the table stays at most half full).
    void Reserve(std::size_t pairs)
    {
        while (slots_.size() < 2 * pairs)
            Grow();
    }

    // The number stored for the pair (a, b), or value stored for it now; second says which.
    std::pair<int, bool> TryEmplace(const Collider* a, const Collider* b, int value)
    {
        if ((count_ + 1) * 2 > slots_.size())
            Grow();
        Slot& s = SlotFor(a, b);
        if (s.a)
            return {s.value, false};
        s = Slot{a, b, value};
        ++count_;
        return {value, true};
    }

    // The number stored for (a, b), or -1.
    int Find(const Collider* a, const Collider* b) const
    {
        if (slots_.empty())
            return -1;
        const Slot& s = const_cast<ColliderPairIndex*>(this)->SlotFor(a, b);
        return s.a ? s.value : -1;
    }

private:
    struct Slot {
        const Collider* a = nullptr; // null: free
        const Collider* b = nullptr;
        int value = -1;
    };

    // The pair's slot, or the free slot where it would go.
    Slot& SlotFor(const Collider* a, const Collider* b)
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = (std::hash<const void*>{}(a) * 31 + std::hash<const void*>{}(b)) * 0x9E3779B97F4A7C15ull >> 7;
        for (;; ++i) {
            Slot& s = slots_[i & mask];
            if (!s.a || (s.a == a && s.b == b))
                return s;
        }
    }

    void Grow()
    {
        std::vector<Slot> old = std::move(slots_);
        slots_.assign(old.empty() ? 32 : old.size() * 2, Slot{});
        for (const Slot& s : old)
            if (s.a)
                SlotFor(s.a, s.b) = s;
    }

    std::vector<Slot> slots_; // a power of two in size, at most half full
    std::size_t count_ = 0;
};

} // namespace vk
