#pragma once
// The own fields of one decoding strategy (wrapper "DecStrategy"); its output strategies
// travel as wrappers of their own.
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class DecStrategyXML : public ListItemXml<KvDOMAIN::DecStrategy> {
public:
    void BuildDocument();
    bool ReadDocument();
};
