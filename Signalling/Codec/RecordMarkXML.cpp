/*
 * Copies one record mark between entry_ and the XML element that Target() returns. It creates no
 * element of its own: the target has to be set before either method runs. The upload and the
 * answer of record marks share this form, so a change here alters both messages.
 */
#include "Signalling/Codec/RecordMarkXML.h"

#include "Signalling/Codec/XmlElements.h"

void RecordMarkXML::BuildDocument() {
    TiXmlElement* target = Target();
    // Without a target the mark is left out silently, as this method has no result to report it
    // with.
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "MarkID", entry_.MarkID);
    xmlcodec::AppendText(target, "MarkName", entry_.MarkName);
    xmlcodec::AppendText(target, "CreateTime", entry_.CreateTime);
    xmlcodec::AppendChars(target, "CameraId", entry_.CameraId);
    xmlcodec::AppendText(target, "StartTime", entry_.StartTime);
    xmlcodec::AppendText(target, "EndTime", entry_.EndTime);
    xmlcodec::AppendInt(target, "SearchTarget", entry_.SearchTarget);
}

bool RecordMarkXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "MarkID", entry_.MarkID);
    xmlcodec::ReadString(target, "MarkName", entry_.MarkName);
    xmlcodec::ReadString(target, "CreateTime", entry_.CreateTime);
    xmlcodec::ReadChars(target, "CameraId", entry_.CameraId);
    xmlcodec::ReadString(target, "StartTime", entry_.StartTime);
    xmlcodec::ReadString(target, "EndTime", entry_.EndTime);
    xmlcodec::ReadInt(target, "SearchTarget", entry_.SearchTarget);
    return true;
}
