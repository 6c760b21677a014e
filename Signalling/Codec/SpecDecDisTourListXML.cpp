/*
 * Writes and reads the display tours of one window in an element chosen by the caller. The
 * identifiers go directly into that element, while the tours sit one level deeper inside "Item",
 * each handled by DecDisTourXML.
 */
#include "Signalling/Codec/SpecDecDisTourListXML.h"

#include "Signalling/Codec/DecDisTourXML.h"
#include "Signalling/Codec/ListForm.h"

void SpecDecDisTourListXML::BuildDocument() {
    TiXmlElement* target = Target();
    // Without a target nothing is written, and the caller gets no sign of it.
    if (target == nullptr) return;
    xmlcodec::AppendChars(target, "DecStrategyID", entry_.DecStrategyID);
    xmlcodec::AppendChars(target, "DecOutStrategyID", entry_.DecOutStrategyID);
    xmlcodec::AppendChars(target, "DecOutTourId", entry_.DecOutTourId);
    xmlcodec::AppendChars(target, "DecDisStrategyID", entry_.DecDisStrategyID);
    // Written without children when there is no tour.
    TiXmlElement* item = xmlcodec::AppendElement(target, "Item");
    xmlcodec::AppendEntries<DecDisTourXML>(item, "DecDisTour", entry_.DecDisTourList);
}

bool SpecDecDisTourListXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    xmlcodec::ReadChars(target, "DecStrategyID", entry_.DecStrategyID);
    xmlcodec::ReadChars(target, "DecOutStrategyID", entry_.DecOutStrategyID);
    xmlcodec::ReadChars(target, "DecOutTourId", entry_.DecOutTourId);
    xmlcodec::ReadChars(target, "DecDisStrategyID", entry_.DecDisStrategyID);
    // The tours are looked for inside "Item", at the level where the writer puts them, not beside
    // the identifiers.
    xmlcodec::ReadNamed<DecDisTourXML>(xmlcodec::FirstChild(target, "Item"), "DecDisTour",
                                       entry_.DecDisTourList);
    return true;
}
