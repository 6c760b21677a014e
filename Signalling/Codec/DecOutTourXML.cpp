/*
 * Converts the own fields of an output tour to and from child elements of Target. The strategy's
 * id is written beside the tour's own, and the integers are written even when zero.
 */
#include "Signalling/Codec/DecOutTourXML.h"

#include "Signalling/Codec/XmlElements.h"

void DecOutTourXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    // This name ends in "Id" while the next ends in "ID"; XML names are case-sensitive, so the
    // writer, the reader and DecDisStrategyXML must all keep this spelling.
    xmlcodec::AppendChars(target, "DecOutTourId", entry_.DecOutTourId);
    xmlcodec::AppendChars(target, "DecOutStrategyID", entry_.DecOutStrategyID);
    xmlcodec::AppendInt(target, "OutMode", entry_.OutMode);
    xmlcodec::AppendInt(target, "CurResolution", entry_.CurResolution);
    xmlcodec::AppendInt(target, "GroupIndex", entry_.GroupIndex);
    xmlcodec::AppendInt(target, "IntervalTime", entry_.IntervalTime);
    xmlcodec::AppendChars(target, "Name", entry_.Name);
}

bool DecOutTourXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "DecOutTourId", entry_.DecOutTourId);
    xmlcodec::ReadChars(target, "DecOutStrategyID", entry_.DecOutStrategyID);
    xmlcodec::ReadInt(target, "OutMode", entry_.OutMode);
    xmlcodec::ReadInt(target, "CurResolution", entry_.CurResolution);
    xmlcodec::ReadInt(target, "GroupIndex", entry_.GroupIndex);
    xmlcodec::ReadInt(target, "IntervalTime", entry_.IntervalTime);
    xmlcodec::ReadChars(target, "Name", entry_.Name);
    return true;
}
