/*
 * Copies one scene camera between entry_ and the element that Target() returns. The target must be
 * set first; the element's name and its place in a list are the caller's business. The camera
 * upload and the scene catalogue entry both use this form.
 */
#include "Signalling/Codec/SceneCameraXML.h"

#include "Signalling/Codec/XmlElements.h"

void SceneCameraXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "SceneId", entry_.SceneId);
    xmlcodec::AppendChars(target, "CameraId", entry_.CameraId);
    xmlcodec::AppendChars(target, "RemarkName", entry_.RemarkName);
    xmlcodec::AppendInt(target, "ViewIndex", entry_.ViewIndex);
    xmlcodec::AppendChars(target, "Description", entry_.Description);
}

bool SceneCameraXML::ReadDocument() {
    TiXmlElement* target = Target();
    // False means that there was no element to read; entry_ is then unchanged.
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "SceneId", entry_.SceneId);
    xmlcodec::ReadChars(target, "CameraId", entry_.CameraId);
    xmlcodec::ReadChars(target, "RemarkName", entry_.RemarkName);
    xmlcodec::ReadInt(target, "ViewIndex", entry_.ViewIndex);
    xmlcodec::ReadChars(target, "Description", entry_.Description);
    return true;
}
