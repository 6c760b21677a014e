/*
 * Checks the conversion between a PTZ request (command, speed, group, preset) and the 16
 * hexadecimal digits of its eight bytes, in both directions. A table fixes the text built for a
 * request, a round trip feeds built texts to the parser, and hand-written texts cover input the
 * builder does not produce. The parser returns its results through reference arguments and leaves
 * some of them untouched, so the tests give these a starting value and look for it afterwards.
 */
#include "Signalling/Codec/PTZCmdCodec.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// 77 is 0x4D, the third byte of the texts below. Together with A5 and 0F it sums to 0x101, so a
// command whose other bytes are zero ends in the check byte 01.
constexpr int kAddress = 77;

// Fields that a command does not use may hold values that must not show in the text: command 19
// with speed 9, group 3 and preset 6 gives 81 00 06 00, the preset alone.
struct BuildCase {
    int command;
    int speed;
    int group;
    int preset;
    const char* text;
};

// Expected texts worked out byte by byte: A5 0F address instruction data1 data2 data3 sum.
const std::vector<BuildCase> kBuildCases = {
    {11, 0, 0, 0, "A50F4D0000000001"},
    {3, 32, 0, 0, "A50F4D0800200029"},
    {21, 0, 0, 5, "A50F4D8200050088"},
    {12, 16, 0, 0, "A50F4D4400100459"},
    {1, 7, 0, 0, "A50F4DC1070000C9"},
    {4, 32, 0, 0, "A50F4D0400200025"},
    {5, 48, 0, 0, "A50F4D0230000033"},
    {6, 48, 0, 0, "A50F4D0130000032"},
    {7, 16, 0, 0, "A50F4D0A1010002B"},
    {10, 16, 0, 0, "A50F4D0510100026"},
    {13, 16, 0, 0, "A50F4D480010045D"},
    {14, 16, 0, 0, "A50F4D4110000456"},
    {15, 16, 0, 0, "A50F4D4210000457"},
    {16, 9, 0, 0, "A50F4D100900001A"},
    {17, 9, 0, 0, "A50F4D200900002A"},
    {18, 9, 0, 0, "A50F4D4000000041"},
    {19, 9, 3, 6, "A50F4D8100060088"},
    {20, 9, 3, 6, "A50F4D830006008A"},
    {22, 9, 3, 6, "A50F4D840306008E"},
    {25, 9, 3, 6, "A50F4D850306008F"},
    {23, 200, 3, 0, "A50F4D8703C80053"},
    {24, 0x123, 3, 0, "A50F4D86032310BD"},
    {37, 0xFFF, 2, 0, "A50F4D8A02FFF07C"},
    {26, 9, 3, 0, "A50F4D880300008C"},
    {28, 9, 3, 0, "A50F4D9203000096"},
    {33, 9, 3, 0, "A50F4D890300008D"},
    {35, 9, 3, 0, "A50F4D890301008E"},
    {36, 9, 3, 0, "A50F4D890302008F"},
    {2, 9, 0, 0, "A50F4D0000000001"},
    {38, 9, 0, 0, "A50F4D0000000001"},
    {0, 9, 0, 0, "A50F4D0000000001"},
    {99, 9, 0, 0, "A50F4D0000000001"},
};

TEST(PTZCmdCodecTest, BuildsTheDeviceCommandOfEachRequest) {
    // The sum keeps its low eight bits: for command 23 with speed 200 and group 3, 0x101 + 0x87 +
    // 0x03 + 0xC8 is 0x253, written as 53. Numbers without an instruction, such as 0 and 99, give
    // the stop text of command 11.
    for (const BuildCase& c : kBuildCases) {
        EXPECT_EQ(BuildPTZCmd(kAddress, c.command, c.speed, c.group, c.preset), c.text)
            << "command " << c.command;
    }
}

// Values out of range are refused, not cut to fit. Speed 256 is too large for the one byte of
// command 3, and 4096 for the twelve bits of command 23.
TEST(PTZCmdCodecTest, GivesTheEmptyTextForWhatDoesNotFit) {
    EXPECT_EQ(BuildPTZCmd(0, 3, 32, 0, 0), "");
    EXPECT_EQ(BuildPTZCmd(0, 11, 0, 0, 0), "");
    EXPECT_EQ(BuildPTZCmd(256, 11, 0, 0, 0), "");
    EXPECT_EQ(BuildPTZCmd(-1, 11, 0, 0, 0), "");
    EXPECT_EQ(BuildPTZCmd(kAddress, 3, 256, 0, 0), "");
    EXPECT_EQ(BuildPTZCmd(kAddress, 3, -1, 0, 0), "");
    EXPECT_EQ(BuildPTZCmd(kAddress, 21, 0, 0, 300), "");
    EXPECT_EQ(BuildPTZCmd(kAddress, 23, 4096, 0, 0), "");
    EXPECT_EQ(BuildPTZCmd(kAddress, 23, -1, 0, 0), "");
    // A map without any direction bit gives no text either; it is not taken as a stop.
    EXPECT_EQ(BuildPTZCmdBits({}, kAddress, 0, 0), "");
}

TEST(PTZCmdCodecTest, ParsesWhatItBuilds) {
    struct RoundTrip {
        int command;
        int speed;
        int group;
        int preset;
    };
    // Commands 0, 2, 38 and 99 are absent because they share the bytes of command 11, and 18
    // because its text sets no command when parsed. In the rows of 19 to 21 the speed equals the
    // preset, and in those of 28 to 30 the group, because the parser reports that byte as the
    // speed too.
    const RoundTrip cases[] = {
        {3, 32, 0, 0}, {4, 1, 0, 0}, {5, 255, 0, 0}, {6, 9, 0, 0}, {7, 16, 0, 0},
        {8, 16, 0, 0}, {9, 16, 0, 0}, {10, 16, 0, 0}, {11, 0, 0, 0}, {12, 16, 0, 0},
        {13, 16, 0, 0}, {14, 16, 0, 0}, {15, 16, 0, 0}, {16, 9, 0, 0}, {17, 9, 0, 0},
        {19, 5, 0, 5}, {20, 6, 0, 6}, {21, 7, 0, 7}, {22, 0, 4, 8}, {25, 0, 4, 8},
        {23, 0x321, 4, 0}, {24, 4095, 4, 0}, {37, 256, 4, 0}, {26, 0, 4, 0}, {33, 0, 4, 0},
        {35, 0, 4, 0}, {36, 0, 4, 0}, {28, 4, 4, 0}, {29, 4, 4, 0}, {30, 4, 4, 0},
        {1, 7, 0, 0},
    };
    for (const RoundTrip& c : cases) {
        const std::string text = BuildPTZCmd(kAddress, c.command, c.speed, c.group, c.preset);
        ASSERT_EQ(text.size(), 16u) << c.command;
        // Speed starts at -1, so a row that expects 0 shows that the parser wrote it.
        int address = 0, speed = -1, group = -1, preset = -1, command = -1;
        ASSERT_TRUE(ParsePTZCmd(text.c_str(), address, speed, group, preset, command));
        EXPECT_EQ(address, kAddress);
        EXPECT_EQ(command, c.command) << text;
        EXPECT_EQ(speed, c.speed) << text;
        // A group or preset of 0 is not compared, since the parser may leave that argument at its
        // starting value.
        if (c.group != 0) {
            EXPECT_EQ(group, c.group) << text;
        }
        if (c.preset != 0) {
            EXPECT_EQ(preset, c.preset) << text;
        }
    }
}

TEST(PTZCmdCodecTest, TwelveBitValuesUseTheUpperHalfOfByteSeven) {
    const std::string text = BuildPTZCmd(kAddress, 24, 0x9AB, 1, 0);
    // 0x9AB splits into its low byte AB in data2 and its top digit 9 in the upper half of data3;
    // characters 10 to 13 are these two bytes.
    EXPECT_EQ(text.substr(10, 4), "AB90");
    int address = 0, speed = 0, group = 0, preset = 0, command = 0;
    ASSERT_TRUE(ParsePTZCmd(text.c_str(), address, speed, group, preset, command));
    EXPECT_EQ(speed, 0x9AB);
    EXPECT_EQ(group, 1);
}

// A wrong check byte does not make the parser refuse a text, and lower-case digits read like
// upper-case ones.
TEST(PTZCmdCodecTest, IgnoresFirstSecondAndCheckBytes) {
    for (const char* text : {"A50F4D0800200029", "A50F4D08002000FF", "005A4D0800200029",
                             "a50f4d0800200029"}) {
        int address = 0, speed = 0, group = 0, preset = 0, command = 0;
        ASSERT_TRUE(ParsePTZCmd(text, address, speed, group, preset, command)) << text;
        EXPECT_EQ(address, 77) << text;
        EXPECT_EQ(command, 3) << text;
        EXPECT_EQ(speed, 32) << text;
    }
}

TEST(PTZCmdCodecTest, RefusesOtherLengthsAndSetsNothing) {
    const char* const texts[] = {"A50F4D080020002", "A50F4D08002000290", "", nullptr};
    for (const char* text : texts) {
        // Five different starting values, so that any write before the refusal shows.
        int address = 1, speed = 2, group = 3, preset = 4, command = 5;
        EXPECT_FALSE(ParsePTZCmd(text, address, speed, group, preset, command));
        EXPECT_EQ(address, 1);
        EXPECT_EQ(speed, 2);
        EXPECT_EQ(group, 3);
        EXPECT_EQ(preset, 4);
        EXPECT_EQ(command, 5);
    }
}

// A true result does not mean that a command was recognised. The caller has to give the command a
// starting value, here 42, to notice that none was set.
TEST(PTZCmdCodecTest, KeepsTheCommandForInstructionsWithoutOne) {
    // Focus/iris stop, two pan bits at once, zoom in and out at once, an unknown instruction.
    for (const char* text : {"A50F4D4000000041", "A50F4D0300200029", "A50F4D3010000000",
                             "A50F4D7700000000"}) {
        int address = 0, speed = 0, group = 0, preset = 0, command = 42;
        EXPECT_TRUE(ParsePTZCmd(text, address, speed, group, preset, command)) << text;
        EXPECT_EQ(command, 42) << text;
    }
}

TEST(PTZCmdCodecTest, ReadsDigitsThatAreNoHexadecimalAsZero) {
    int address = 0, speed = 5, group = 0, preset = 0, command = 42;
    // Reading a byte stops at the first character that is no digit, so "Z1" gives 0. An
    // instruction of 0 is the stop, command 11, and it sets the speed to 0.
    EXPECT_TRUE(ParsePTZCmd("A50FZ1ZZ00000000", address, speed, group, preset, command));
    EXPECT_EQ(address, 0);
    EXPECT_EQ(command, 11);
    EXPECT_EQ(speed, 0);
    EXPECT_TRUE(ParsePTZCmd("A50F4D1G09000000", address, speed, group, preset, command));
    EXPECT_EQ(command, 6);  // "1G" reads as 1
    EXPECT_EQ(speed, 9);
}

// 0x0A joins the bits 08 and 02. The builder writes one speed into both data bytes, so only a text
// with two different speeds shows which one is read.
TEST(PTZCmdCodecTest, UpAndLeftTakesItsSpeedFromDataTwo) {
    int address = 0, speed = 0, group = 0, preset = 0, command = 0;
    ASSERT_TRUE(ParsePTZCmd("A50F4D0A11220000", address, speed, group, preset, command));
    EXPECT_EQ(command, 7);
    EXPECT_EQ(speed, 0x22);
}

TEST(PTZCmdCodecTest, BitsMapShowsEveryDirectionBit) {
    std::map<int, int> bits;
    int address = 0, group = 0, preset = 0;
    // 0x35 is 01 + 04 + 10 + 20. Bit 04 takes data2 and the other three take data1; 10 and 20 both
    // stay in the map, though ParsePTZCmd finds no command in that pair.
    ASSERT_TRUE(ParsePTZCmdBits("A50F4D3511220000", address, bits, group, preset));
    const std::map<int, int> expected = {{0x01, 0x11}, {0x04, 0x22}, {0x10, 0x11}, {0x20, 0x11}};
    EXPECT_EQ(bits, expected);
}

TEST(PTZCmdCodecTest, CruisePointKeepsThePresetWhenDataTwoIsZero) {
    int address = 0, speed = 0, group = 0, preset = 9, command = 0;
    ASSERT_TRUE(ParsePTZCmd("A50F4D8403000000", address, speed, group, preset, command));
    EXPECT_EQ(command, 22);
    EXPECT_EQ(group, 3);
    EXPECT_EQ(preset, 9);
}

}  // namespace
