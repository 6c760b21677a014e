#include "Signalling/Codec/DeviceDirInfoQueryCmdXML.h"

#include <cstring>
#include <string>

#include "Signalling/Codec/BodyLimits.h"
#include "Signalling/Codec/XmlElements.h"

namespace {

constexpr size_t kMaxCodeLength = 20;

// A time text of at most 64 bytes is taken and marks its condition present.
void ReadTime(TiXmlElement* root, const char* name, std::string& time, bool& present) {
    if (xmlcodec::ReadLimitedString(root, name, kMaxQueryTimeLength, time)) present = true;
}

}  // namespace

void DeviceDirInfoQueryCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    std::string code;  // stays empty when a part has another length
    ComposeDeviceCode(cmd_.DeviceID, code);
    xmlcodec::AppendText(root, "DeviceID", code);
    if (cmd_.HasStartTime) xmlcodec::AppendText(root, "StartTime", cmd_.StartTime);
    if (cmd_.HasEndTime) xmlcodec::AppendText(root, "EndTime", cmd_.EndTime);
}

bool DeviceDirInfoQueryCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    const char* code = xmlcodec::ChildText(root, "DeviceID");
    if (code != nullptr && strnlen(code, kMaxCodeLength + 1) <= kMaxCodeLength) {
        // A code of another length than 20 stores the all-zero code.
        DeviceCode parts;
        SplitDeviceCode(code, parts);
        cmd_.DeviceID = parts;
    }
    ReadTime(root, "StartTime", cmd_.StartTime, cmd_.HasStartTime);
    ReadTime(root, "EndTime", cmd_.EndTime, cmd_.HasEndTime);
    return true;
}
