#pragma once
// The own fields of one display strategy, a window of an output tour (wrapper
// "DecDisStrategy"); its display tours travel as wrappers of their own.
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class DecDisStrategyXML : public ListItemXml<KvDOMAIN::DecDisStrategy> {
public:
    void BuildDocument();
    bool ReadDocument();
};
