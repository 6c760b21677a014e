#pragma once
// One monitor wall of a monitor-wall answer ("MonitorWallList" > "Item").
#include "Common/Domain/WallRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class MonitorWallXML : public ListItemXml<KvDOMAIN::MonitorWall, PlainXmlBase> {
public:
    void BuildDocument();
    bool ReadDocument();
};
