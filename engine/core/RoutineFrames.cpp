#include "engine/core/RoutineFrames.h"

#include <array>
#include <mutex>
#include <new>

// Under AddressSanitizer every frame goes straight to the heap, so the sanitizer sees each one; the pool's
// helpers are then unused.
#if defined(__SANITIZE_ADDRESS__)
#define VK_ROUTINE_FRAMES_DIRECT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_ROUTINE_FRAMES_DIRECT 1
#endif
#endif

namespace vk::routine_frames {
namespace {

// Frames are rounded up to a multiple of Granule; the few larger than the last class go to the heap.
constexpr std::size_t Granule = 64;
constexpr std::size_t Classes = 32; // up to 2 KB
// A burst of routines (a scene full of them) must not pin its memory for good: beyond this many
// kept frames of one size the rest go back to the heap.
[[maybe_unused]] constexpr std::size_t MaxKeptPerClass = 256;

struct FreeFrame {
    FreeFrame* next;
};

struct Pool {
    std::mutex mutex;
    std::array<FreeFrame*, Classes> heads{};
    std::array<std::size_t, Classes> counts{};
};

// Never destroyed: a routine owned by a static object may end after the pool's own destructor ran.
Pool& ThePool()
{
    static Pool* pool = new Pool;
    return *pool;
}

[[maybe_unused]] std::size_t ClassOf(std::size_t size) { return (size + Granule - 1) / Granule - 1; }

} // namespace

void* Allocate(std::size_t size)
{
#ifndef VK_ROUTINE_FRAMES_DIRECT
    const std::size_t c = ClassOf(size);
    if (c < Classes) {
        Pool& pool = ThePool();
        {
            std::lock_guard lock(pool.mutex);
            if (FreeFrame* f = pool.heads[c]) {
                pool.heads[c] = f->next;
                --pool.counts[c];
                return f;
            }
        }
        return ::operator new((c + 1) * Granule);
    }
#endif
    return ::operator new(size);
}

void Release(void* frame, [[maybe_unused]] std::size_t size) noexcept
{
    if (!frame)
        return;
#ifndef VK_ROUTINE_FRAMES_DIRECT
    const std::size_t c = ClassOf(size);
    if (c < Classes) {
        Pool& pool = ThePool();
        std::lock_guard lock(pool.mutex);
        if (pool.counts[c] < MaxKeptPerClass) {
            auto* f = static_cast<FreeFrame*>(frame);
            f->next = pool.heads[c];
            pool.heads[c] = f;
            ++pool.counts[c];
            return;
        }
    }
#endif
    ::operator delete(frame);
}

bool KeepsFrames()
{
#ifdef VK_ROUTINE_FRAMES_DIRECT
    return false;
#else
    return true;
#endif
}

std::size_t KeptFrames()
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    std::size_t n = 0;
    for (std::size_t count : pool.counts)
        n += count;
    return n;
}

} // namespace vk::routine_frames
