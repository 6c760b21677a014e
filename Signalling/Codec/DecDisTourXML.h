#pragma once
// One display tour entry (wrapper "DecDisTour"): a camera in a window's cycle.
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class DecDisTourXML : public ListItemXml<KvDOMAIN::DecDisTour> {
public:
    void BuildDocument();
    bool ReadDocument();
};
