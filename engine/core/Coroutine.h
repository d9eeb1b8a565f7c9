#pragma once
// std::coroutine_handle and the standard awaitables wherever the standard library keeps them: the web
// build's libc++ 14 still has them only under <experimental/coroutine>, where clang 14 looks for them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
