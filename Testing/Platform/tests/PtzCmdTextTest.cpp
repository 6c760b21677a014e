// The platform's own reading of the PTZ instruction of a DeviceControl body.
#include <gtest/gtest.h>

#include <string>

#include "Testing/Platform/PtzCmdText.h"

namespace ptz_cmd_text_test {

// Wraps the hex text in an otherwise complete DeviceControl body, so the cases differ in the
// instruction alone.
std::string Body(const std::string& cmd) {
    return "<?xml version=\"1.0\"?><Control><CmdType>DeviceControl</CmdType><SN>3</SN>"
           "<DeviceID>34020000001320000001</DeviceID><PTZCmd>" + cmd + "</PTZCmd></Control>";
}

TEST(PtzCmdText, ReadsTheInstructionAndItsDataWhenTheCheckByteFits) {
    struct Case {
        const char* cmd;
        int instruction, data1, data2, data3;
    };
    // The eighth byte is the sum of the first seven modulo 256: A5 + 0F + 01 + 08 + 00 + 96 + 00 =
    // 0x153, so 53. Byte four is the instruction, five and six are data1 and data2, and data3 is
    // the high half of byte seven, so 50 reads as 5.
    const Case cases[] = {
        {"A50F010800960053", 0x08, 0x00, 0x96, 0},  // up at 150
        {"A50F01810007003D", 0x81, 0x00, 0x07, 0},  // set preset 7
        {"a50f011000005015", 0x10, 0x00, 0x00, 5},  // zoom in at 5, lower case
        {"A50F0100000000B5", 0x00, 0x00, 0x00, 0},  // stop
    };
    for (const Case& c : cases) {
        kvtest::PtzInstruction read;
        ASSERT_TRUE(kvtest::ReadPtzCmd(Body(c.cmd), &read)) << c.cmd;
        EXPECT_EQ(read.instruction, c.instruction) << c.cmd;
        EXPECT_EQ(read.data1, c.data1) << c.cmd;
        EXPECT_EQ(read.data2, c.data2) << c.cmd;
        EXPECT_EQ(read.data3, c.data3) << c.cmd;
    }
}

TEST(PtzCmdText, RefusesWhatIsNoInstruction) {
    // In order: a check byte one too high, 15 digits, another first byte, letters that are not
    // hex, and no PTZCmd element.
    for (const std::string& body :
         {Body("A50F010800960054"), Body("A50F01080096005"), Body("B50F010800960053"),
          Body("A50F0108009600ZZ"), std::string("<Control><CmdType>DeviceControl</CmdType>")}) {
        kvtest::PtzInstruction read;
        // A marker value, to show that a refused body leaves the caller's result untouched.
        read.instruction = 77;
        EXPECT_FALSE(kvtest::ReadPtzCmd(body, &read)) << body;
        EXPECT_EQ(read.instruction, 77);
    }
}

}  // namespace ptz_cmd_text_test
