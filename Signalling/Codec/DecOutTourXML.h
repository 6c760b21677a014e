#pragma once
// The own fields of one output tour (wrapper "DecOutTour").
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class DecOutTourXML : public ListItemXml<KvDOMAIN::DecOutTour> {
public:
    void BuildDocument();
    bool ReadDocument();
};
