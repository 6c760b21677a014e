/*
 * Converts the keepalive between record and XML, with Status turned into a word and back by the
 * value tables. ReadDocument collects the names of the elements it finds, and CheckElements
 * compares them with the list set in the constructor.
 */
#include "Signalling/Codec/KeepAliveNotifyCmdXML.h"

#include <string>
#include <vector>

#include "Signalling/Codec/ValueTables.h"
#include "Signalling/Codec/XmlElements.h"

KeepAliveNotifyCmdXML::KeepAliveNotifyCmdXML() {
    requiredElements_ = {"CmdType", "SN", "DeviceID", "Status"};
}

void KeepAliveNotifyCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendText(root, "Status", ResultToString(cmd_.Status));
}

bool KeepAliveNotifyCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    if (root == nullptr) return false;
    std::vector<std::string> found;
    if (xmlcodec::ReadCmdType(root, cmd_.CmdType)) found.push_back("CmdType");
    if (xmlcodec::ReadInt(root, "SN", cmd_.SN)) found.push_back("SN");
    if (xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID)) found.push_back("DeviceID");
    // Any word counts as found; only "OK" and "ERROR" have a value.
    const char* status = xmlcodec::ChildText(root, "Status");
    // Without a text Status is left alone and its name is not collected, so CheckElements refuses
    // the body even when the other three are there.
    if (status != nullptr) {
        cmd_.Status = StringToResult(status);
        found.push_back("Status");
    }
    return CheckElements(found);
}
