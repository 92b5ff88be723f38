// StdCompat: standard library pieces the browser build's libc++ lacks, included before every
// source there, so the game's code is written against the standard as the desktop compiles it.
#pragma once

#include <bit>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class To, class From>
constexpr To bit_cast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
