#pragma once
// One camera of a custom group.
#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class GroupCameraXML : public ListItemXml<KvDOMAIN::Group_Camera> {
public:
    void BuildDocument();
    bool ReadDocument();
};
