#pragma once
// The own fields of one output strategy (wrapper "DecOutStrategy").
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class DecOutStrategyXML : public ListItemXml<KvDOMAIN::DecOutStrategy> {
public:
    void BuildDocument();
    bool ReadDocument();
};
