#include "Platform/Win/CodePage.h"

#include <thread>

#include <gtest/gtest.h>

using namespace kvwin;

// Narrow literals are GBK in the binary; u8 literals stay UTF-8.
TEST(CodePage, NarrowLiteralsAreGbkBytes) {
    const std::string text = "用户";
    ASSERT_EQ(text.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), 0xD3);
    EXPECT_EQ(static_cast<unsigned char>(text[1]), 0xC3);
}

TEST(CodePage, RoundTripsThroughUtf8Utf16AndWide) {
    const std::string ansi = "用户日志 log-1 初始化数据库错误!";
    std::string utf8;
    ASSERT_TRUE(AnsiToUtf8(ansi, utf8));
    EXPECT_EQ(utf8, u8"用户日志 log-1 初始化数据库错误!");

    std::string back;
    ASSERT_TRUE(Utf8ToAnsi(utf8, back));
    EXPECT_EQ(back, ansi);

    std::u16string utf16;
    ASSERT_TRUE(AnsiToUtf16(ansi, utf16));
    EXPECT_EQ(utf16, u"用户日志 log-1 初始化数据库错误!");
    back.clear();
    ASSERT_TRUE(Utf16ToAnsi(utf16, back));
    EXPECT_EQ(back, ansi);

    std::wstring wide;
    ASSERT_TRUE(AnsiToWide(ansi, wide));
    EXPECT_EQ(wide, L"用户日志 log-1 初始化数据库错误!");
    back.clear();
    ASSERT_TRUE(WideToAnsi(wide, back));
    EXPECT_EQ(back, ansi);
}

TEST(CodePage, EmptyTextConvertsToEmpty) {
    std::string out = "x";
    ASSERT_TRUE(AnsiToUtf8("", out));
    EXPECT_EQ(out, "");
}

TEST(CodePage, RejectsInvalidInputAndLeavesOutputAlone) {
    std::string out = "kept";
    EXPECT_FALSE(AnsiToUtf8(std::string("\xD3", 1), out));  // lead byte without trail
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(Utf8ToAnsi("\xC3\x28", out));  // broken UTF-8
    EXPECT_FALSE(Utf8ToAnsi(u8"\U0001F600", out));  // no GBK form
    EXPECT_EQ(out, "kept");
}

// The converters are kept per thread; a conversion that stopped half-way must not leave
// anything behind for the next, on this thread or on another.
TEST(CodePage, AConversionAfterARefusedOneIsWholeOnEveryThread) {
    auto roundTrip = [] {
        std::string out;
        if (AnsiToUtf8(std::string("用\xD3", 3), out)) return false;
        if (!AnsiToUtf8("用户", out) || out != u8"用户") return false;
        std::string back;
        if (Utf8ToAnsi(u8"\U0001F600", back)) return false;
        return Utf8ToAnsi(u8"东门", back) && back == "东门";
    };
    EXPECT_TRUE(roundTrip());
    EXPECT_TRUE(roundTrip());
    bool other = false;
    std::thread([&] { other = roundTrip(); }).join();
    EXPECT_TRUE(other);
}

TEST(CodePage, LossyFormKeepsTheValidParts) {
    EXPECT_EQ(AnsiToUtf8Lossy(std::string("用\xFF") + "a"), std::string(u8"用") + "?a");
}
