#pragma once
// One place that picks the coroutine header: libstdc++ and newer libc++ ship <coroutine>,
// libc++ 13 (clang 14, the emscripten toolchain) only <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace mahjong::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace mahjong::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace mahjong::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace mahjong::coro
#else
#error "No coroutine support in this standard library"
#endif
