/*
 * Checks that the four parts of a device code join into one text of 20 characters and come apart
 * again. The layout is fixed: 8 characters of center, 2 of industry, 3 of type and 7 of serial.
 * The type is an int in the struct and three characters in the text, so most edge cases concern
 * its conversion. Both functions return false on input they refuse and must then leave the
 * caller's output as it was.
 */
#include "Signalling/Codec/DeviceCode.h"

#include <gtest/gtest.h>

#include <string>

#include "Common/Domain/CopyText.h"

namespace {

// Does not check lengths, so the tests can hand over parts that are too short.
DeviceCode MakeCode(const char* center, const char* industry, int type, const char* serial) {
    DeviceCode code;
    CopyText(code.CenterCode, center);
    CopyText(code.IndustryCode, industry);
    code.TypeCode = type;
    CopyText(code.SerialNo, serial);
    return code;
}

TEST(DeviceCodeTest, ComposesTheFourPartsInOrder) {
    std::string text;
    ASSERT_TRUE(ComposeDeviceCode(MakeCode("34020000", "00", 132, "0000001"), text));
    EXPECT_EQ(text, "34020000001320000001");
    // The type starts after 8 + 2 characters, at offset 10.
    EXPECT_EQ(text.substr(10, 3), "132");
}

TEST(DeviceCodeTest, RefusesPartsOfAnotherLengthAndLeavesTheOutput) {
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int literal.
    const DeviceCode cases[] = {
        MakeCode("3402000", "00", 132, "0000001"),   // center of 7
        MakeCode("34020000", "0", 132, "0000001"),   // industry of 1
        MakeCode("34020000", "00", 32, "0000001"),   // type of two digits
        MakeCode("34020000", "00", 1000, "0000001"), // type of four digits
        MakeCode("34020000", "00", -5, "0000001"),   // "-5"
        MakeCode("34020000", "00", 132, "000001"),   // serial of 6
        MakeCode("34020000", "00", -2147483647 - 1, "0000001"),
        DeviceCode(),                                 // all zero
    };
    for (const DeviceCode& code : cases) {
        std::string text = "untouched";
        EXPECT_FALSE(ComposeDeviceCode(code, text));
        EXPECT_EQ(text, "untouched");
    }
    // Length decides, not sign: "-99" has three characters and passes, whereas "-5" above has two.
    std::string text;
    EXPECT_TRUE(ComposeDeviceCode(MakeCode("34020000", "00", -99, "0000001"), text));
    EXPECT_EQ(text, "3402000000-990000001");
}

TEST(DeviceCodeTest, SplitGivesBackWhatComposeJoined) {
    DeviceCode parts;
    // Splits as 34020000, 11, 007 and ABCDEFG. The type loses its leading zeros and becomes 7,
    // while the serial may hold letters.
    ASSERT_TRUE(SplitDeviceCode("3402000011007ABCDEFG", parts));
    EXPECT_STREQ(parts.CenterCode, "34020000");
    EXPECT_STREQ(parts.IndustryCode, "11");
    EXPECT_EQ(parts.TypeCode, 7);
    EXPECT_STREQ(parts.SerialNo, "ABCDEFG");

    std::string text;
    ASSERT_TRUE(SplitDeviceCode("34020000001310000099", parts));
    ASSERT_TRUE(ComposeDeviceCode(parts, text));
    EXPECT_EQ(text, "34020000001310000099");
}

TEST(DeviceCodeTest, SplitRefusesOtherLengthsAndLeavesTheParts) {
    // Lengths 19, 21 and 0, and a null pointer, which must be refused as well.
    const char* const texts[] = {"3402000000132000000", "340200000013200000012", "", nullptr};
    for (const char* text : texts) {
        DeviceCode parts = MakeCode("11111111", "22", 333, "4444444");
        EXPECT_FALSE(SplitDeviceCode(text, parts));
        EXPECT_STREQ(parts.CenterCode, "11111111");
        EXPECT_EQ(parts.TypeCode, 333);
    }
}

TEST(DeviceCodeTest, SplitReadsTheTypeCodeLikeAtoi) {
    DeviceCode parts;
    // The type text is "AB1", which has no leading digit and gives 0. In the next text it is
    // "1X1", where reading stops at the X and gives 1.
    ASSERT_TRUE(SplitDeviceCode("3402000000AB10000001", parts));
    EXPECT_EQ(parts.TypeCode, 0);
    ASSERT_TRUE(SplitDeviceCode("34020000001X10000001", parts));
    EXPECT_EQ(parts.TypeCode, 1);
}

}  // namespace
