// The PTZ control message and its required elements.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Common/Domain/CopyText.h"
#include "Signalling/Codec/PTZCmdCodec.h"
#include "Signalling/Codec/PTZControlCmdXML.h"
#include "Signalling/Codec/tests/CodecTestSupport.h"

namespace {

// SN, GroupNo and PresetNo keep their defaults. The command text of this record is
// A50F4D080005000E, whose check byte is 0x101 + 0x08 + 0x05 without the carry.
PTZControlCmd TiltUp() {
    PTZControlCmd cmd;
    CopyText(cmd.DeviceID, kId);
    cmd.PTZAddress = 77;
    cmd.Command = 3;
    cmd.Speed = 5;
    cmd.ControlPriority = 1;
    return cmd;
}

// Supplies the three leading elements, so that a case can leave out, empty or misplace just one of
// the later ones.
std::string Body(const std::string& command, const std::string& tail) {
    return std::string("<Control><CmdType>DeviceControl</CmdType><SN>7</SN><DeviceID>") + kId +
           "</DeviceID>" + command + tail + "</Control>";
}

TEST(PTZControlMessageTest, WritesTheCommandTextAndThePriorityInsideInfo) {
    const std::string command = BuildPTZCmd(77, 3, 5, 0, 0);
    ASSERT_EQ(command.size(), 16u);
    EXPECT_EQ(command.substr(0, 4), "A50F");
    for (char c : command) EXPECT_TRUE(std::isxdigit(c) && !std::islower(c)) << command;
    EXPECT_EQ(WriteBody<PTZControlCmdXML>(TiltUp()),
              std::string(kFullDecl) +
                  "<Control><CmdType>DeviceControl</CmdType><SN>0</SN>"
                  "<DeviceID>" +
                  kId + "</DeviceID><PTZCmd>" + command +
                  "</PTZCmd><Info><ControlPriority>1</ControlPriority></Info></Control>");
    // Address 0 makes BuildPTZCmd return no text. The element is still written, but empty, so the
    // reader finds it present.
    PTZControlCmd noAddress = TiltUp();
    noAddress.PTZAddress = 0;
    EXPECT_NE(WriteBody<PTZControlCmdXML>(noAddress).find("<PTZCmd></PTZCmd>"), std::string::npos);
}

TEST(PTZControlMessageTest, ReadsBackTheCommand) {
    // Address, command and speed have no elements of their own; they come back only by parsing the
    // PTZCmd text.
    const PTZControlCmd read = ReadOrFail<PTZControlCmdXML>(WriteBody<PTZControlCmdXML>(TiltUp()));
    EXPECT_EQ(read.PTZAddress, 77);
    EXPECT_EQ(read.Command, 3);
    EXPECT_EQ(read.Speed, 5);
    EXPECT_EQ(read.ControlPriority, 1);
    EXPECT_STREQ(read.DeviceID, kId);
}

TEST(PTZControlMessageTest, RequiresItsSixElements) {
    const std::string command = "<PTZCmd>" + BuildPTZCmd(77, 3, 5, 0, 0) + "</PTZCmd>";
    const std::string info = "<Info><ControlPriority>1</ControlPriority></Info>";
    struct Case {
        std::string body;
        bool accepted;
        int address;
    };
    // The required elements are CmdType, SN, DeviceID, PTZCmd, Info and a ControlPriority that
    // stands inside Info. Their presence decides, not their content: a command text of 18 or 8
    // digits cannot be parsed, yet the message is accepted with address 0.
    const std::vector<Case> cases = {
        {Body(command, info), true, 77},
        {Body(command, ""), false, 0},
        {Body(command, "<Info/><ControlPriority>1</ControlPriority>"), false, 0},
        {Body(command, "<Info><ControlPriority/></Info>"), true, 77},
        {Body("<PTZCmd/>", info), true, 0},
        {Body("<PTZCmd>A50F4D0805000061FF</PTZCmd>", info), true, 0},
        {Body("<PTZCmd>A50F4D08</PTZCmd>", info), true, 0},
        {Body("", info), false, 0},
        {"<Control><CmdType>DeviceControl</CmdType><DeviceID>x</DeviceID>" + command + info +
             "</Control>",
         false, 0},
        // Present without text, or with an identifier too long to take, still counts.
        {"<Control><CmdType/><SN/><DeviceID>340200000013200000012</DeviceID>" + command + info +
             "</Control>",
         true, 77},
    };
    for (const Case& c : cases) {
        PTZControlCmd cmd;
        // The value -9 tells two outcomes apart: a refused body must leave the record as it was,
        // while an accepted one without a usable command text must set 0.
        cmd.PTZAddress = -9;
        ASSERT_EQ(ReadBody<PTZControlCmdXML>(c.body, cmd), c.accepted) << c.body;
        EXPECT_EQ(cmd.PTZAddress, c.accepted ? c.address : -9) << c.body;
    }
}

}  // namespace
