#include <gtest/gtest.h>

#include "vcl/exception.h"

namespace {

TEST(ExceptionDisplayText, AddsAFullStopUnlessTheLastCharacterEndsTheSentence) {
    struct Case {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"", ""},
        {"abc", "abc."},
        {"abc.", "abc."},
        {"abc!", "abc!"},        // 0x21
        {"abc ", "abc "},        // 0x20
        {"a-", "a-"},            // 0x2D
        {"a/", "a/."},           // 0x2F, just above the limit
        {"\x95\x5C", "\x95\x5C."},  // 表: its first byte counts, not the 0x5C
        {"\x81\x42", "\x81\x42."},  // 。 is a double-byte character
        {"a\x81", "a\x81."},        // a lead byte alone at the end
    };
    for (const auto& c : cases) EXPECT_EQ(vcl::ExceptionDisplayText(c.message), c.shown) << c.message;
}

}  // namespace
