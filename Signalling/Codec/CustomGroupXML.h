#pragma once
// One custom group of the custom-group answers and uploads.
#include "Common/Domain/ResourceRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class CustomGroupXML : public ListItemXml<KvDOMAIN::CustomGroup> {
public:
    void BuildDocument();
    bool ReadDocument();
};
