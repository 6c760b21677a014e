/*
 * Converts one monitor wall between entry_ and the element that Target() gives, with the same six
 * values in both directions. Both methods ask for the target first, since every append or read
 * works on it.
 */
#include "Signalling/Codec/MonitorWallXML.h"

#include "Signalling/Codec/XmlElements.h"

void MonitorWallXML::BuildDocument() {
    TiXmlElement* target = Target();
    // Without a target nothing is written and the caller is not told, as the method returns no
    // result.
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "MonitorWallID", entry_.MonitorWallID);
    xmlcodec::AppendText(target, "MonitorWallName", entry_.MonitorWallName);
    xmlcodec::AppendInt(target, "MonitorWallLength", entry_.MonitorWallLength);
    xmlcodec::AppendInt(target, "MonitorWallWidth", entry_.MonitorWallWidth);
    xmlcodec::AppendInt(target, "MonitorWallXScreenNum", entry_.MonitorWallXScreenNum);
    xmlcodec::AppendInt(target, "MonitorWallYScreenNum", entry_.MonitorWallYScreenNum);
}

bool MonitorWallXML::ReadDocument() {
    TiXmlElement* target = Target();
    // A missing target is the only failure; the results of the single reads are ignored.
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "MonitorWallID", entry_.MonitorWallID);
    xmlcodec::ReadString(target, "MonitorWallName", entry_.MonitorWallName);
    xmlcodec::ReadInt(target, "MonitorWallLength", entry_.MonitorWallLength);
    xmlcodec::ReadInt(target, "MonitorWallWidth", entry_.MonitorWallWidth);
    xmlcodec::ReadInt(target, "MonitorWallXScreenNum", entry_.MonitorWallXScreenNum);
    xmlcodec::ReadInt(target, "MonitorWallYScreenNum", entry_.MonitorWallYScreenNum);
    return true;
}
