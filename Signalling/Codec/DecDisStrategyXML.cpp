/*
 * Converts the own fields of a display strategy to and from child elements of Target. Reading
 * treats AutoDecEnable apart from the other fields, taking its raw text instead of using a typed
 * reader.
 */
#include "Signalling/Codec/DecDisStrategyXML.h"

#include <cstring>

#include "Signalling/Codec/XmlElements.h"

void DecDisStrategyXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "DecDisStrategyID", entry_.DecDisStrategyID);
    xmlcodec::AppendChars(target, "DecOutTourId", entry_.DecOutTourId);
    xmlcodec::AppendInt(target, "DecDisChannIndex", entry_.DecDisChannIndex);
    xmlcodec::AppendChars(target, "Name", entry_.Name);
    xmlcodec::AppendBool(target, "AutoDecEnable", entry_.AutoDecEnable);
}

bool DecDisStrategyXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "DecDisStrategyID", entry_.DecDisStrategyID);
    xmlcodec::ReadChars(target, "DecOutTourId", entry_.DecOutTourId);
    xmlcodec::ReadInt(target, "DecDisChannIndex", entry_.DecDisChannIndex);
    xmlcodec::ReadChars(target, "Name", entry_.Name);
    // Only the exact text "1" switches automatic decoding on.
    const char* enable = xmlcodec::ChildText(target, "AutoDecEnable");
    // Without the element the flag keeps its earlier value; with it the flag is overwritten, so
    // "0", "true" and "01" all switch it off.
    if (enable != nullptr) entry_.AutoDecEnable = std::strcmp(enable, "1") == 0;
    return true;
}
