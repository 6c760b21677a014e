#include "Signalling/Codec/PTZControlCmdXML.h"

#include <cstring>
#include <string>
#include <vector>

#include "Signalling/Codec/PTZCmdCodec.h"
#include "Signalling/Codec/XmlElements.h"

namespace {

// Eight bytes in hexadecimal.
constexpr size_t kPTZCmdLength = 16;

// The name goes into found when the element is there, with or without text.
TiXmlElement* Note(TiXmlElement* parent, const char* name, std::vector<std::string>& found) {
    TiXmlElement* element = xmlcodec::FirstChild(parent, name);
    if (element != nullptr) found.push_back(name);
    return element;
}

}  // namespace

PTZControlCmdXML::PTZControlCmdXML() {
    requiredElements_ = {"CmdType", "SN", "DeviceID", "PTZCmd", "Info", "ControlPriority"};
}

void PTZControlCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendText(
        root, "PTZCmd",
        BuildPTZCmd(cmd_.PTZAddress, cmd_.Command, cmd_.Speed, cmd_.GroupNo, cmd_.PresetNo));
    TiXmlElement* info = xmlcodec::AppendElement(root, "Info");
    xmlcodec::AppendInt(info, "ControlPriority", cmd_.ControlPriority);
}

bool PTZControlCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    std::vector<std::string> found;
    if (Note(root, "CmdType", found) != nullptr) xmlcodec::ReadCmdType(root, cmd_.CmdType);
    xmlcodec::TakeInt(Note(root, "SN", found), cmd_.SN);
    xmlcodec::TakeChars(Note(root, "DeviceID", found), cmd_.DeviceID);

    const char* command = xmlcodec::ElementText(Note(root, "PTZCmd", found));
    if (command != nullptr && strnlen(command, kPTZCmdLength + 1) <= kPTZCmdLength) {
        // All five or none: a command that does not parse changes nothing, and the values an
        // instruction does not carry stay as they were.
        int address = cmd_.PTZAddress;
        int speed = cmd_.Speed;
        int group = cmd_.GroupNo;
        int preset = cmd_.PresetNo;
        int number = cmd_.Command;
        if (ParsePTZCmd(command, address, speed, group, preset, number)) {
            cmd_.PTZAddress = address;
            cmd_.Speed = speed;
            cmd_.GroupNo = group;
            cmd_.PresetNo = preset;
            cmd_.Command = number;
        }
    }

    // Only the priority inside "Info" counts.
    TiXmlElement* info = Note(root, "Info", found);
    if (info != nullptr) {
        xmlcodec::TakeInt(Note(info, "ControlPriority", found), cmd_.ControlPriority);
    }
    return CheckElements(found);
}
