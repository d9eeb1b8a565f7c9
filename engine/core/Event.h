#pragma once
// Multicast callback owned by the component that raises it. Handlers run synchronously in the order
// they were attached; attaching or detaching while the event is being raised is safe (a handler
// attached during dispatch runs from the next raise on).
#include <cstdint>
#include <functional>
#include <vector>

namespace vk {

using EventHandle = std::uint64_t;

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandle Add(Handler handler)
    {
        if (!handler)
            return 0;
        const EventHandle id = nextId_++;
        slots_.push_back(Slot{id, std::move(handler), false});
        return id;
    }

    // Detaching an unknown or zero handle does nothing.
    void Remove(EventHandle id)
    {
        if (id == 0)
            return;
        for (auto& slot : slots_) {
            if (slot.id == id && !slot.removed) {
                slot.removed = true;
                ++removedCount_;
            }
        }
        Compact();
    }

    void Clear()
    {
        for (auto& slot : slots_)
            slot.removed = true;
        removedCount_ = slots_.size();
        Compact();
    }

    void Invoke(Args... args)
    {
        ++depth_;
        const size_t count = slots_.size();
        for (size_t i = 0; i < count; ++i) {
            if (slots_[i].removed)
                continue;
            // Copy: the handler may attach new handlers and reallocate the list.
            Handler handler = slots_[i].handler;
            handler(args...);
        }
        --depth_;
        Compact();
    }

    bool Empty() const { return slots_.size() == removedCount_; }
    size_t Count() const { return slots_.size() - removedCount_; }

private:
    struct Slot {
        EventHandle id;
        Handler handler;
        bool removed;
    };

    void Compact()
    {
        if (depth_ > 0 || removedCount_ == 0)
            return;
        std::erase_if(slots_, [](const Slot& s) { return s.removed; });
        removedCount_ = 0;
    }

    std::vector<Slot> slots_;
    EventHandle nextId_ = 1;
    size_t removedCount_ = 0;
    int depth_ = 0;
};

} // namespace vk
