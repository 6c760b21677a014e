/*
 * Pins what the SIP text helpers return for well-formed, misleading and null input. Where a helper
 * writes through a pointer, the string starts as "unchanged", which shows that a failed search
 * leaves the caller's value alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Signalling/Session/SipLayer/SipTextHelpers.h"

namespace {

TEST(SipTextHelpersTest, RootElementIsTheElementAfterTheFirstClosingBracket) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"<?xml version=\"1.0\"?>\r\n<Query>\r\n<CmdType>Catalog</CmdType></Query>", "Query"},
        {"<?xml version=\"1.0\"?><Response a=\"1\">x</Response>", "Response a=\"1\""},
        // Without a declaration the first '>' ends the root's own tag: the child is named.
        {"<Notify><CmdType>Keepalive</CmdType></Notify>", "CmdType"},
    };
    // In the first case the '>' ending the declaration is the starting point, the line break is
    // passed over, and the name runs from the next '<' to its '>': "Query". Attributes are kept,
    // as the second case shows.
    for (const Case& c : cases) {
        std::string out = "unchanged";
        GetRootElementName(c.text, &out);
        EXPECT_EQ(out, c.expected) << c.text;
    }
    // In order: no '>' at all, no '<' after the first '>', an opened tag that never closes, and
    // null.
    for (const char* text :
         {"no brackets", "<?xml?> nothing after", "<?xml?><Open", (const char*)nullptr}) {
        std::string out = "unchanged";
        GetRootElementName(text, &out);
        EXPECT_EQ(out, "unchanged");
    }
}

TEST(SipTextHelpersTest, ChildTextIsCutBetweenTheFirstTwoOccurrencesOfTheTag) {
    struct Case {
        const char* text;
        const char* tag;
        const char* expected;
    } cases[] = {
        {"<Notify><CmdType>Keepalive</CmdType></Notify>", "CmdType", "Keepalive"},
        // A longer name starting with the tag comes first: the cut is taken there.
        {"<CmdTypeX>1</CmdTypeX><CmdType>Catalog</CmdType>", "CmdType", ">1"},
        // Attributes stay in what is cut.
        {"<SN a=\"1\">17</SN>", "SN", "a=\"1\">17"},
        {"<SN>17</SN>", "Missing", "unchanged"},
        {"<SN>only once", "SN", "unchanged"},
        {"SNSN", "SN", "unchanged"},  // no room between the two
    };
    // The expectations fit a cut that starts one character after the first occurrence and ends two
    // before the second, dropping '>' and "</". For "<CmdTypeX>1</CmdTypeX>" the character dropped
    // is the 'X', which leaves ">1".
    for (const Case& c : cases) {
        std::string out = "unchanged";
        GetChildText(c.text, c.tag, &out);
        EXPECT_EQ(out, c.expected) << c.text;
    }
    std::string out = "unchanged";
    GetChildText(nullptr, "SN", &out);
    GetChildText("<SN>1</SN>", nullptr, &out);
    EXPECT_EQ(out, "unchanged");
}

TEST(SipTextHelpersTest, ContainsTextIsPlainAndCaseSensitive) {
    EXPECT_TRUE(ContainsText("<CmdType>Keepalive</CmdType>", "Keepalive"));
    EXPECT_FALSE(ContainsText("<CmdType>Keepalive</CmdType>", "keepalive"));
    EXPECT_FALSE(ContainsText(nullptr, "a"));
    EXPECT_FALSE(ContainsText("a", nullptr));
}

TEST(SipTextHelpersTest, ByteHelpersCopyAndSkipNullSources) {
    char* area = AllocZeroed(8);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(std::string(area, 8), std::string(8, '\0'));
    char* pos = AppendBytes(area, "abc", 3);
    EXPECT_EQ(pos, area + 3);
    // A null source neither writes nor advances, whatever the length. The next check also relies
    // on the zeroed byte after "abc" as its terminator.
    EXPECT_EQ(AppendBytes(pos, nullptr, 5), pos);
    EXPECT_STREQ(area, "abc");
    FreeIfSet(area);
    FreeIfSet(nullptr);
}

TEST(SipTextHelpersTest, NumbersReadLikeAtoiButSaturate) {
    EXPECT_EQ(TextToInt(" 42abc"), 42);
    EXPECT_EQ(TextToInt("-7"), -7);
    EXPECT_EQ(TextToInt("x"), 0);
    EXPECT_EQ(TextToInt(nullptr), 0);
    // Twenty digits exceed even 64 bits, so the clamp must hold beyond the range of long long too.
    EXPECT_EQ(TextToInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(TextToInt("-99999999999999999999"), INT_MIN);
    // Above INT_MAX (2147483647), so a result narrowed to int on the way would fail here.
    EXPECT_EQ(TextToInt64("12345678901"), 12345678901LL);
}

}  // namespace
