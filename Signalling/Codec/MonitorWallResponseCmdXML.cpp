/*
 * Converts one part of a monitor-wall answer between cmd_ and XML. The plain values are handled
 * here, while each list entry is left to MonitorWallXML through the shared list templates. Element
 * names must stay the same in both methods, or a body written here would no longer be read back.
 */
#include "Signalling/Codec/MonitorWallResponseCmdXML.h"

#include "Signalling/Codec/ListForm.h"
#include "Signalling/Codec/MonitorWallXML.h"

namespace {

constexpr char kMonitorWallList[] = "MonitorWallList";

}  // namespace

void MonitorWallResponseCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::AppendInt(root, "ErrorCode", cmd_.ErrorCode);
    xmlcodec::AppendText(root, "ErrorInfo", cmd_.ErrorInfo);
    xmlcodec::WriteList<MonitorWallXML>(root, kMonitorWallList, cmd_.MonitorWallList);
}

bool MonitorWallResponseCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadInt(root, "SumNum", cmd_.SumNum);
    xmlcodec::ReadInt(root, "ErrorCode", cmd_.ErrorCode);
    xmlcodec::ReadString(root, "ErrorInfo", cmd_.ErrorInfo);
    // Num is handed over only here, together with the list; BuildDocument writes SumNum but does
    // not itself write Num.
    xmlcodec::ReadCountedList<MonitorWallXML>(root, kMonitorWallList, cmd_.MonitorWallList,
                                              cmd_.Num);
    return true;
}
