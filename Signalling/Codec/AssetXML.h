#pragma once
// One asset of an asset answer ("AssetList" > "Item").
#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class AssetXML : public ListItemXml<KvDOMAIN::AssetInfo> {
public:
    void BuildDocument();
    bool ReadDocument();
};
