#pragma once
// The display tours of one window as the add and replace requests carry them: the window's
// four identifiers, then "Item" holding one "DecDisTour" per tour (no "Num"), written into
// and read from the request's root.
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class SpecDecDisTourListXML : public ListItemXml<KvDOMAIN::SpecDecDisTourList> {
public:
    void BuildDocument();
    bool ReadDocument();
};
