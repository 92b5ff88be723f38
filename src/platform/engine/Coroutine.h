// Coroutine: the standard coroutine names for the routine layer on every toolchain we build with.
// Some libc++ releases (the browser build's) ship them only under std::experimental; there they
// are brought into std, and the compiler (which then still finds the experimental traits) is told
// by the browser build not to warn about it.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>

namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
