#pragma once
// The coroutine library names under one roof: some standard libraries ship them only in the
// experimental header, which the compiler then uses for co_await.

#if __has_include(<coroutine>)
#include <coroutine>
namespace bg::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace bg::coro
#else
#include <experimental/coroutine>
namespace bg::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace bg::coro
#endif
