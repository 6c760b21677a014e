#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

#include "Common/Domain/CopyText.h"

namespace {

// An array with guard bytes on both sides, to see any write outside it.
struct Guarded {
    char before[8];
    char text[8];
    char after[8];
    Guarded() {
        std::memset(before, 'B', sizeof(before));
        std::memset(text, 'T', sizeof(text));
        std::memset(after, 'A', sizeof(after));
    }
    bool GuardsIntact() const {
        for (size_t i = 0; i < sizeof(before); ++i) {
            if (before[i] != 'B' || after[i] != 'A') return false;
        }
        return true;
    }
};

struct CopyCase {
    const char* name;
    const char* source;
    std::string expected;
};

void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

// "中" and "文" are double-byte GBK characters (this file's narrow texts are GBK).
class BoundedCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(BoundedCopy, CutsToSevenBytesAndNeverWritesOutside) {
    Guarded g;
    CopyText(g.text, GetParam().source);
    EXPECT_EQ(std::string(g.text), GetParam().expected);
    EXPECT_TRUE(g.GuardsIntact());
}

INSTANTIATE_TEST_SUITE_P(
    Texts, BoundedCopy,
    ::testing::Values(CopyCase{"Null", nullptr, ""}, CopyCase{"Empty", "", ""},
                      CopyCase{"Short", "abc", "abc"}, CopyCase{"Exact", "abcdefg", "abcdefg"},
                      CopyCase{"OneOver", "abcdefgh", "abcdefg"},
                      CopyCase{"FarOver", "abcdefghijklmnopqrstuvwxyz", "abcdefg"},
                      // 8 bytes: the last character goes whole
                      CopyCase{"GbkOver", "中文中文", "中文中"},
                      CopyCase{"GbkExact", "a中文中文", "a中文中"},  // 7 bytes fit exactly
                      CopyCase{"GbkNoHalf", "ab中文中", "ab中文"}),  // no half character
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoundedCopyTest, CopyOfAnArrayIntoItselfKeepsTheText) {
    char text[8] = "abc";
    CopyText(text, text);
    EXPECT_STREQ(text, "abc");
}

TEST(BoundedCopyTest, CopiesFromStdString) {
    char text[4];
    CopyText(text, std::string("abcdef"));
    EXPECT_STREQ(text, "abc");
}

TEST(BoundedCopyTest, TextOfAnUnterminatedArrayStaysInsideIt) {
    char text[4] = {'a', 'b', 'c', 'd'};
    EXPECT_EQ(TextOf(text), "abcd");
}

TEST(BoundedCopyTest, FitKeepsAByteThatEndsTheTextEvenIfItLooksLikeALeadByte) {
    const char text[] = {'a', '\xB0', '\0'};  // a damaged text: lead byte with no trail
    EXPECT_EQ(FitGbkText(text, 7), 2u);
}

}  // namespace
