/*
 * Converts one display tour to and from child elements of Target. The strategy's id is written
 * beside the tour's own, so the element names its strategy by itself.
 */
#include "Signalling/Codec/DecDisTourXML.h"

#include "Signalling/Codec/XmlElements.h"

void DecDisTourXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "DecDisTourID", entry_.DecDisTourID);
    xmlcodec::AppendChars(target, "DecDisStrategyID", entry_.DecDisStrategyID);
    xmlcodec::AppendChars(target, "CameraId", entry_.CameraId);
    xmlcodec::AppendInt(target, "GroupIndex", entry_.GroupIndex);
    xmlcodec::AppendInt(target, "IntervalTime", entry_.IntervalTime);
    xmlcodec::AppendChars(target, "RemarkName", entry_.RemarkName);
}

bool DecDisTourXML::ReadDocument() {
    TiXmlElement* target = Target();
    // Checked before the first read, so a failed call leaves entry_ as it was.
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "DecDisTourID", entry_.DecDisTourID);
    xmlcodec::ReadChars(target, "DecDisStrategyID", entry_.DecDisStrategyID);
    xmlcodec::ReadChars(target, "CameraId", entry_.CameraId);
    xmlcodec::ReadInt(target, "GroupIndex", entry_.GroupIndex);
    xmlcodec::ReadInt(target, "IntervalTime", entry_.IntervalTime);
    xmlcodec::ReadChars(target, "RemarkName", entry_.RemarkName);
    // The single reads aren't checked, so true says that a target existed, not that the fields
    // were present.
    return true;
}
