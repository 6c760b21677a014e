/*
 * Converts one catalogue entry between its five record lists and wrapper elements that sit side by
 * side under the entry's element. Each list is tied to a wrapper name and to the codec class that
 * handles a single record, and both directions use the same five pairings. A name changed in one
 * method must change in the other, since the name alone tells the reader which list a wrapper
 * belongs to.
 */
#include "Signalling/Codec/DecStrategyListsXML.h"

#include "Signalling/Codec/DecDisStrategyXML.h"
#include "Signalling/Codec/DecDisTourXML.h"
#include "Signalling/Codec/DecOutStrategyXML.h"
#include "Signalling/Codec/DecOutTourXML.h"
#include "Signalling/Codec/DecStrategyXML.h"
#include "Signalling/Codec/ListForm.h"

void DecStrategyListsXML::BuildDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return;
    xmlcodec::AppendEntries<DecStrategyXML>(target, "DecStrategy", entry_.Strategies);
    xmlcodec::AppendEntries<DecOutStrategyXML>(target, "DecOutStrategy", entry_.OutStrategies);
    xmlcodec::AppendEntries<DecOutTourXML>(target, "DecOutTour", entry_.OutTours);
    xmlcodec::AppendEntries<DecDisStrategyXML>(target, "DecDisStrategy", entry_.DisStrategies);
    xmlcodec::AppendEntries<DecDisTourXML>(target, "DecDisTour", entry_.DisTours);
}

bool DecStrategyListsXML::ReadDocument() {
    TiXmlElement* target = Target();
    if (target == nullptr) return false;
    // The result depends on the target alone: whatever these five reads find, the method still
    // reports success.
    xmlcodec::ReadNamed<DecStrategyXML>(target, "DecStrategy", entry_.Strategies);
    xmlcodec::ReadNamed<DecOutStrategyXML>(target, "DecOutStrategy", entry_.OutStrategies);
    xmlcodec::ReadNamed<DecOutTourXML>(target, "DecOutTour", entry_.OutTours);
    xmlcodec::ReadNamed<DecDisStrategyXML>(target, "DecDisStrategy", entry_.DisStrategies);
    xmlcodec::ReadNamed<DecDisTourXML>(target, "DecDisTour", entry_.DisTours);
    return true;
}
