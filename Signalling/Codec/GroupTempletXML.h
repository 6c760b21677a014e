#pragma once
// One custom-group template of a template catalog answer.
#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class GroupTempletXML : public ListItemXml<KvDOMAIN::GroupTemplet> {
public:
    void BuildDocument();
    bool ReadDocument();
};
