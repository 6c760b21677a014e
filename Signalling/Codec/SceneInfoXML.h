#pragma once
// One entry of the scene catalogue answer: an "Item" that holds the entry's scenes in
// "Scene" and its scene cameras in "SceneCameraList", each list left out when empty.
#include "Signalling/Codec/ListEntries.h"
#include "Signalling/Codec/ListItemXml.h"

class SceneInfoXML : public ListItemXml<SceneInfo> {
public:
    void BuildDocument();
    bool ReadDocument();
};
