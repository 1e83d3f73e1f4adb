#pragma once

// The one place that picks the coroutine header, so that tool chains that only ship
// <experimental/coroutine> can build the same game code.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tangrelle::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tangrelle::coro
#else
#include <experimental/coroutine>
namespace tangrelle::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tangrelle::coro
#endif
