#pragma once
// One entry of a strategy synchronisation notice: a wall and one entry of each level.
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class DecStrategySynInfoXML : public ListItemXml<KvDOMAIN::DecStrategySyncInfo> {
public:
    void BuildDocument();
    bool ReadDocument();
};
