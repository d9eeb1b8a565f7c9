#pragma once
// Routines: C++20 coroutines that span frames, owned by a component and resumed by the scene.
//
//   vk::Routine Blink(Light* l) { for (;;) { l->enabled = !l->enabled; co_await vk::WaitForSeconds(0.5f); } }
//   StartRoutine(Blink(light));
//
// A routine runs synchronously from StartRoutine up to its first wait. Waits: NextFrame(), WaitForSeconds(s)
// (scaled game time; a zero wait still yields one frame), WaitForSecondsRealtime(s), WaitForEndOfFrame(),
// WaitForFixedUpdate(), and co_await of another Routine (runs it to completion inside this one; an
// exception that ends the awaited routine comes out of the co_await). A routine ended by an exception is
// logged and ends; the rest of the frame goes on.
// A Routine object owns its coroutine frame until it is handed to StartRoutine; destroying it cancels it.
// Frames come from RoutineFrames' free lists, so starting routines during play does not allocate.
#include "engine/core/Coroutine.h"
#include "engine/core/RoutineFrames.h"
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace vk {

enum class RoutineWait : std::uint8_t { NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Child };

class Routine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::NextFrame;
        double resumeAt = 0;              // game or real time, for the timed waits
        std::uint64_t yieldedAtFrame = 0; // frame the wait began (every wait lasts at least until the next frame)
        std::uint64_t yieldedAtFixedStep = 0;
        bool yieldedInEndOfFrame = false;
        std::coroutine_handle<promise_type> child;  // awaited routine, owned by the awaiting frame
        std::coroutine_handle<promise_type> parent; // set while this routine is awaited
        std::exception_ptr exception;                // what ended the routine, if anything did

        static void* operator new(std::size_t size) { return routine_frames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { routine_frames::Release(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it inside the awaiting one until it finishes.
    struct ChildAwaiter {
        Handle child;
        ~ChildAwaiter()
        {
            if (child)
                child.destroy();
        }
        bool await_ready();
        void await_suspend(Handle parent) noexcept;
        void await_resume();
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    void Destroy()
    {
        if (handle_)
            handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine so that its owner can stop it. Zero means "none".
using RoutineId = std::uint64_t;

struct WaitAwaiter {
    RoutineWait wait;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

inline WaitAwaiter NextFrame() { return {RoutineWait::NextFrame, 0}; }
inline WaitAwaiter WaitForSeconds(double seconds) { return {RoutineWait::Seconds, seconds}; }
inline WaitAwaiter WaitForSecondsRealtime(double seconds) { return {RoutineWait::SecondsRealtime, seconds}; }
inline WaitAwaiter WaitForEndOfFrame() { return {RoutineWait::EndOfFrame, 0}; }
inline WaitAwaiter WaitForFixedUpdate() { return {RoutineWait::FixedUpdate, 0}; }

} // namespace vk
