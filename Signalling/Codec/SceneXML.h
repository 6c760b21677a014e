#pragma once
// One scene: a view with its view mode, remark name and description.
#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class SceneXML : public ListItemXml<KvDOMAIN::Scene> {
public:
    void BuildDocument();
    bool ReadDocument();
};
