#pragma once
// One entry of a strategy catalogue: an "Item" holding every "DecStrategy", then every
// "DecOutStrategy", "DecOutTour", "DecDisStrategy" and "DecDisTour" of the entry. The levels
// stay flat; their nested lists are neither written nor filled.
#include "Signalling/Codec/ListEntries.h"
#include "Signalling/Codec/ListItemXml.h"

class DecStrategyListsXML : public ListItemXml<DecStrategyLists> {
public:
    void BuildDocument();
    bool ReadDocument();
};
