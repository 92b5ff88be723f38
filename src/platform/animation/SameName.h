// SameName: whether two short names are equal, for the checks bone followers and hit areas make
// every frame that the name they were given is still the one they resolved.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace eng {

// The first and last `sizeof(Word)` bytes of two names of length `n` (at least that long).
template <class Word>
bool SameEnds(const char* p, const char* q, std::size_t n) {
    Word p0, p1, q0, q1;
    std::memcpy(&p0, p, sizeof p0);
    std::memcpy(&p1, p + n - sizeof p1, sizeof p1);
    std::memcpy(&q0, q, sizeof q0);
    std::memcpy(&q1, q + n - sizeof q1, sizeof q1);
    return p0 == q0 && p1 == q1;
}

// Equal to a == b. Names of up to 16 characters are compared as two overlapping words each, with
// no call into the library's memcmp (most of the check's cost for names this short).
inline bool SameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n < 4 || n > 16)
        return a == b;
    return n < 8 ? SameEnds<std::uint32_t>(a.data(), b.data(), n)
                 : SameEnds<std::uint64_t>(a.data(), b.data(), n);
}

}  // namespace eng
