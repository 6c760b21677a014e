/*
 * Writes the search conditions of a RecordMarkQueryCmd straight under the root and reads them back
 * by the same names. No list or nested item is involved.
 */
#include "Signalling/Codec/RecordMarkQueryCmdXML.h"

#include "Signalling/Codec/XmlElements.h"

void RecordMarkQueryCmdXML::BuildDocument() {
    TiXmlElement* root = StartDocument();
    xmlcodec::AppendHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::AppendChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::AppendText(root, "StartTime", cmd_.StartTime);
    xmlcodec::AppendText(root, "EndTime", cmd_.EndTime);
    xmlcodec::AppendInt(root, "SearchTarget", cmd_.SearchTarget);
}

bool RecordMarkQueryCmdXML::ReadDocument() {
    TiXmlElement* root = CurrentElement();
    // The one way to fail: results of the single field reads are not checked, so true does not
    // mean that the body was complete.
    if (root == nullptr) return false;
    xmlcodec::ReadHeader(root, cmd_.CmdType, cmd_.SN);
    xmlcodec::ReadChars(root, "DeviceID", cmd_.DeviceID);
    xmlcodec::ReadString(root, "StartTime", cmd_.StartTime);
    xmlcodec::ReadString(root, "EndTime", cmd_.EndTime);
    xmlcodec::ReadInt(root, "SearchTarget", cmd_.SearchTarget);
    return true;
}
