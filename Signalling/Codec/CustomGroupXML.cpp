/*
 * Converts one custom group to and from four child elements of Target, under the same names both
 * ways. The custom-group upload and CustomGroupInfoXML pass this class to the list helpers as
 * their entry handler.
 */
#include "Signalling/Codec/CustomGroupXML.h"

#include "Signalling/Codec/XmlElements.h"

void CustomGroupXML::BuildDocument() {
    TiXmlElement* target = Target();
    // Without a target nothing is written, and the caller isn't told.
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "GroupId", entry_.GroupId);
    xmlcodec::AppendChars(target, "Name", entry_.Name);
    xmlcodec::AppendChars(target, "ParentID", entry_.ParentID);
    xmlcodec::AppendChars(target, "Description", entry_.Description);
}

bool CustomGroupXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "GroupId", entry_.GroupId);
    xmlcodec::ReadChars(target, "Name", entry_.Name);
    xmlcodec::ReadChars(target, "ParentID", entry_.ParentID);
    xmlcodec::ReadChars(target, "Description", entry_.Description);
    return true;
}
