/*
 * Checks Base64 encoding and decoding in both directions against known pairs, and that the decoder
 * gives no value for malformed text.
 */
#include "platform/text/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // Lengths cover each remainder modulo 3: "f" needs two padding signs, "fo" one and "foo" none.
    // The last row has a zero byte, hence its explicit length, and its text uses both / and +.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0\xff\xfe", 3), "AP/+"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(eng::Base64Encode(bytes), text);
        EXPECT_EQ(eng::Base64Decode(text), bytes);
    }
}

TEST(Base64, RefusesTextThatIsNotPaddedStandardBase64) {
    // Covers missing and excess padding, whitespace, the URL-safe "-", and data after padding.
    for (const char* text : {"Zg", "Zg=", "Z===", "Zm9v\n", "Zm 9", "Zm9-", "Zg==Zg==", "=Zg="}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(eng::Base64Decode(text));
    }
}

}  // namespace
