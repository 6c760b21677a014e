/*
 * Carries the scalar fields of a single decoding strategy to and from the children of its wrapper
 * element. Both methods stop at a missing target, which the reader reports as false and the writer
 * passes over silently.
 */
#include "Signalling/Codec/DecStrategyXML.h"

#include "Signalling/Codec/XmlElements.h"

void DecStrategyXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "DecStrategyID", entry_.DecStrategyID);
    xmlcodec::AppendChars(target, "Name", entry_.Name);
    xmlcodec::AppendText(target, "MonitorWallID", entry_.MonitorWallID);
    xmlcodec::AppendInt(target, "IsEnable", entry_.IsEnable);
    // The spelling "MonitorHight" is part of the message text; correcting it in one method only
    // would lose the height between writer and reader.
    xmlcodec::AppendInt(target, "MonitorHight", entry_.MonitorHight);
    xmlcodec::AppendInt(target, "MonitorWidth", entry_.MonitorWidth);
}

bool DecStrategyXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "DecStrategyID", entry_.DecStrategyID);
    xmlcodec::ReadChars(target, "Name", entry_.Name);
    xmlcodec::ReadString(target, "MonitorWallID", entry_.MonitorWallID);
    xmlcodec::ReadInt(target, "IsEnable", entry_.IsEnable);
    xmlcodec::ReadInt(target, "MonitorHight", entry_.MonitorHight);
    xmlcodec::ReadInt(target, "MonitorWidth", entry_.MonitorWidth);
    return true;
}
