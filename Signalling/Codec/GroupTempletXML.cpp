/*
 * Moves one group template between its record and the target element. No root is created here: the
 * owner supplies the element through SetTarget, and without it nothing is written or read.
 */
#include "Signalling/Codec/GroupTempletXML.h"

#include "Signalling/Codec/XmlElements.h"

void GroupTempletXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "DeviceID", entry_.DeviceID);
    xmlcodec::AppendChars(target, "Name", entry_.Name);
    xmlcodec::AppendChars(target, "Description", entry_.Description);
}

bool GroupTempletXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "DeviceID", entry_.DeviceID);
    xmlcodec::ReadChars(target, "Name", entry_.Name);
    xmlcodec::ReadChars(target, "Description", entry_.Description);
    return true;
}
