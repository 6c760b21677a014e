/*
 * Copies one scene between entry_ and the element that Target() returns, which must be set
 * beforehand. The scene upload and the scene catalogue entry share this form.
 */
#include "Signalling/Codec/SceneXML.h"

#include "Signalling/Codec/XmlElements.h"

void SceneXML::BuildDocument() {
    TiXmlElement* target = Target();
    // A missing target drops the scene without notice; only the reader can report it.
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "SceneId", entry_.SceneId);
    xmlcodec::AppendChars(target, "RemarkName", entry_.RemarkName);
    xmlcodec::AppendInt(target, "ViewMode", entry_.ViewMode);
    xmlcodec::AppendChars(target, "Description", entry_.Description);
}

bool SceneXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "SceneId", entry_.SceneId);
    xmlcodec::ReadChars(target, "RemarkName", entry_.RemarkName);
    xmlcodec::ReadInt(target, "ViewMode", entry_.ViewMode);
    xmlcodec::ReadChars(target, "Description", entry_.Description);
    return true;
}
