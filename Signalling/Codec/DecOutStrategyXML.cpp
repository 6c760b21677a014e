/*
 * Converts the own fields of an output strategy to and from child elements of Target: three ids
 * and a name as character fields, then four integers for the position and size on the monitor.
 */
#include "Signalling/Codec/DecOutStrategyXML.h"

#include "Signalling/Codec/XmlElements.h"

void DecOutStrategyXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "DecOutStrategyID", entry_.DecOutStrategyID);
    xmlcodec::AppendChars(target, "DecOutChannID", entry_.DecOutChannID);
    xmlcodec::AppendChars(target, "DecStrategyID", entry_.DecStrategyID);
    xmlcodec::AppendChars(target, "Name", entry_.Name);
    xmlcodec::AppendInt(target, "MonitorLeft", entry_.MonitorLeft);
    xmlcodec::AppendInt(target, "MonitorTop", entry_.MonitorTop);
    // The element is spelt MonitorHight in both methods; changing it in one alone would break the
    // match between writer and reader.
    xmlcodec::AppendInt(target, "MonitorHight", entry_.MonitorHight);
    xmlcodec::AppendInt(target, "MonitorWidth", entry_.MonitorWidth);
}

bool DecOutStrategyXML::ReadDocument() {
    TiXmlElement* target = Target();
    // With no target the method gives up before any field of entry_ changes.
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "DecOutStrategyID", entry_.DecOutStrategyID);
    xmlcodec::ReadChars(target, "DecOutChannID", entry_.DecOutChannID);
    xmlcodec::ReadChars(target, "DecStrategyID", entry_.DecStrategyID);
    xmlcodec::ReadChars(target, "Name", entry_.Name);
    xmlcodec::ReadInt(target, "MonitorLeft", entry_.MonitorLeft);
    xmlcodec::ReadInt(target, "MonitorTop", entry_.MonitorTop);
    xmlcodec::ReadInt(target, "MonitorHight", entry_.MonitorHight);
    xmlcodec::ReadInt(target, "MonitorWidth", entry_.MonitorWidth);
    return true;
}
