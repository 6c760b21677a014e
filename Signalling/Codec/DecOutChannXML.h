#pragma once
// One decoder output channel of a decoder-output answer ("DeviceList" > "Item"), with its
// nested list of supported resolutions.
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class DecOutChannXML : public ListItemXml<KvDOMAIN::DecOutChann> {
public:
    void BuildDocument();
    bool ReadDocument();
};
