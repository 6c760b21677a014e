#pragma once
// One entry of the custom-group answers: an "Item" that holds the entry's groups in
// "CustomGroupList" and its cameras in "CustomGroupCameraList", each list left out when
// empty.
#include "Signalling/Codec/ListEntries.h"
#include "Signalling/Codec/ListItemXml.h"

class CustomGroupInfoXML : public ListItemXml<CustomGroupInfo> {
public:
    void BuildDocument();
    bool ReadDocument();
};
