/*
 * Writes one group camera into, or reads it from, the element given by SetTarget, which must be
 * called first, as AppendEntry and ReadEntry do. Without a target BuildDocument writes nothing,
 * and ReadDocument returns false and leaves the entry alone.
 */
#include "Signalling/Codec/GroupCameraXML.h"

#include "Signalling/Codec/XmlElements.h"

void GroupCameraXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "CameraId", entry_.CameraId);
    xmlcodec::AppendChars(target, "Name", entry_.Name);
    xmlcodec::AppendChars(target, "ParentID", entry_.ParentID);
    xmlcodec::AppendChars(target, "Description", entry_.Description);
}

bool GroupCameraXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "CameraId", entry_.CameraId);
    xmlcodec::ReadChars(target, "Name", entry_.Name);
    xmlcodec::ReadChars(target, "ParentID", entry_.ParentID);
    xmlcodec::ReadChars(target, "Description", entry_.Description);
    return true;
}
