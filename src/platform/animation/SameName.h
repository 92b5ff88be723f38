// SameName: whether two short names are equal, for the checks bone followers and hit areas make
// every frame that the name they were given is still the one they resolved.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace eng {

// Equal to a == b. Names of up to 16 characters are compared as two overlapping words each, with
// no call into the library's memcmp (most of the check's cost for names this short).
inline bool SameName(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size())
        return false;
    if (n < 4 || n > 16)
        return a == b;
    const char* p = a.data();
    const char* q = b.data();
    if (n < 8) {
        std::uint32_t p0, p1, q0, q1;
        std::memcpy(&p0, p, 4);
        std::memcpy(&p1, p + n - 4, 4);
        std::memcpy(&q0, q, 4);
        std::memcpy(&q1, q + n - 4, 4);
        return p0 == q0 && p1 == q1;
    }
    std::uint64_t p0, p1, q0, q1;
    std::memcpy(&p0, p, 8);
    std::memcpy(&p1, p + n - 8, 8);
    std::memcpy(&q0, q, 8);
    std::memcpy(&q1, q + n - 8, 8);
    return p0 == q0 && p1 == q1;
}

}  // namespace eng
