#pragma once
// Base of the user-interface components that the canvas, the layout and the event system look up on
// scene objects. Looking a component up by type is a walk over the object's components with a
// dynamic_cast each, far too slow to repeat for every element every frame, so the toolkit keeps what
// it found and reuses it while generation() is unchanged. The generation moves on whenever a UI
// component is created anywhere (a cache can only miss components that did not exist when it was
// filled); destroyed ones are seen through their Ref and IsDestroyPending, so they need no bump.
#include "engine/core/Component.h"

#include <cstdint>
#include <vector>

namespace vk {

class Transform;

class UiComponent : public Component {
public:
    static std::uint64_t generation() { return generation_; }
    // For UI components that cannot derive from this class (the canvas is a screen overlay).
    static void NoteCreated() { ++generation_; }

protected:
    UiComponent() { NoteCreated(); }

private:
    static inline std::uint64_t generation_ = 1;
};

// Every component of type T on an object, in component order, as found at one generation. Readers
// skip the ones destroyed (or being destroyed) since, which is what a fresh lookup would do.
template <typename T>
struct UiComponentList {
    std::vector<Ref<T>> items;

    T* First() const
    {
        for (const Ref<T>& r : items)
            if (T* t = r.Get(); t && !t->IsDestroyPending())
                return t;
        return nullptr;
    }
    template <typename F> void ForEach(F&& f) const
    {
        for (const Ref<T>& r : items)
            if (T* t = r.Get(); t && !t->IsDestroyPending())
                f(*t);
    }
};

// An object and its ancestors as they were at one generation; a cache of something found along the
// chain (a canvas above, transparency groups) is still right while Matches says so.
class AncestorChain {
public:
    bool Matches(const Transform* start) const;
    void Record(const Transform* start);

private:
    std::vector<const Transform*> chain_;
    std::uint64_t generation_ = 0;
};

} // namespace vk
