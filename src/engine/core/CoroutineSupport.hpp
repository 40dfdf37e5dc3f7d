#pragma once

// C++20 coroutines from <coroutine>, or from <experimental/coroutine> where the
// standard library still keeps them there (the browser build's libc++); the
// names used by the engine are brought into std either way.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace std
#endif
