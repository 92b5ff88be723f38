#include "platform/animation/SameName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every length around the word sizes the comparison switches between, with one character changed
// at each position in turn: the overlapping words must still see it.
TEST(SameName, AgreesWithStringEqualityAtEveryLengthAndPosition) {
    for (std::size_t n = 0; n <= 24; ++n) {
        const std::string name(n, 'a');
        EXPECT_TRUE(eng::SameName(name, std::string(name))) << n;
        EXPECT_FALSE(eng::SameName(name, name + "a")) << n;
        for (std::size_t i = 0; i < n; ++i) {
            std::string other = name;
            other[i] = 'b';
            EXPECT_FALSE(eng::SameName(name, other)) << "length " << n << ", at " << i;
        }
    }
}

}  // namespace
