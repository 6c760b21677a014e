#pragma once
// One camera of a scene, with its view index.
#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class SceneCameraXML : public ListItemXml<KvDOMAIN::Scene_Camera> {
public:
    void BuildDocument();
    bool ReadDocument();
};
