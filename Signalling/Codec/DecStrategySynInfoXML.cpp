/*
 * Maps one synchronisation entry to six identifier elements, all direct children of the entry's
 * element, and back. Writer and reader go through the same names and fields, so an entry keeps its
 * chain of identifiers over a round trip.
 */
#include "Signalling/Codec/DecStrategySynInfoXML.h"

#include "Signalling/Codec/XmlElements.h"

void DecStrategySynInfoXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "DecStrategyID", entry_.DecStrategyID);
    xmlcodec::AppendChars(target, "DecOutStrategyID", entry_.DecOutStrategyID);
    // This name ends in "Id" where the others end in "ID". XML names are case-sensitive, so the
    // spelling must match the one in ReadDocument.
    xmlcodec::AppendChars(target, "DecOutTourId", entry_.DecOutTourId);
    xmlcodec::AppendChars(target, "DecDisStrategyID", entry_.DecDisStrategyID);
    xmlcodec::AppendChars(target, "DecDisTourID", entry_.DecDisTourID);
    xmlcodec::AppendChars(target, "MonitorWallID", entry_.MonitorWallID);
}

bool DecStrategySynInfoXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "DecStrategyID", entry_.DecStrategyID);
    xmlcodec::ReadChars(target, "DecOutStrategyID", entry_.DecOutStrategyID);
    xmlcodec::ReadChars(target, "DecOutTourId", entry_.DecOutTourId);
    xmlcodec::ReadChars(target, "DecDisStrategyID", entry_.DecDisStrategyID);
    xmlcodec::ReadChars(target, "DecDisTourID", entry_.DecDisTourID);
    xmlcodec::ReadChars(target, "MonitorWallID", entry_.MonitorWallID);
    return true;
}
