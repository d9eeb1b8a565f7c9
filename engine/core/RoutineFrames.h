#pragma once
// Where routines' coroutine frames live. A frame is made each time a routine is called (a child
// awaited inside another one included), so a game that animates with routines would otherwise
// allocate on the heap in the middle of play; frames are kept on free lists by size instead and
// handed out again, so once the busiest moment has been seen no routine allocates.
//
// Used by Routine::promise_type's allocation functions only. Thread-safe. Under AddressSanitizer
// frames go straight to the heap, so a use of a destroyed frame is still caught.
#include <cstddef>

namespace vk::routine_frames {

void* Allocate(std::size_t size);
void Release(void* frame, std::size_t size) noexcept;

// Whether freed frames are kept at all (not under AddressSanitizer), and how many are kept now over
// all sizes; for tests and benches.
bool KeepsFrames();
std::size_t KeptFrames();

} // namespace vk::routine_frames
