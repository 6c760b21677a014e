#pragma once
// One privilege of the user on one resource ("PrivilegeList" > "Item"). How many of the
// eight flags its "PurviewCode" text carries depends on its "PurviewType": six for 3 and 5,
// one for 7, none otherwise.
#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class PrivilegeXML : public ListItemXml<KvDOMAIN::Purview> {
public:
    void BuildDocument();
    bool ReadDocument();
};
