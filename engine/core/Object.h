#pragma once
// Base of everything the scene owns (scene objects and components) and the weak reference to it.
// A Ref<T> reads as absent once its object has been destroyed, so code can test presence the way
// "if X exists" reads; it never dangles.
#include <memory>

namespace vk {

class Object;

struct ObjectLife {
    Object* object = nullptr;
};

class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>(ObjectLife{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->object = nullptr; }

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    // True from the Destroy call on; the object itself goes away at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

private:
    friend class Scene;
    std::shared_ptr<ObjectLife> life_;
    bool destroyPending_ = false;
    bool destroying_ = false; // its OnDisable/OnDestroy are running; a nested destroy of it does nothing
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : life_(object ? object->Life() : nullptr) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return life_ && life_->object ? static_cast<T*>(life_->object) : nullptr; }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { life_.reset(); }

private:
    std::shared_ptr<ObjectLife> life_;
};

} // namespace vk
