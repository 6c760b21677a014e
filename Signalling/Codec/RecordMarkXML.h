#pragma once
// One record mark; its three times travel as texts, unchecked in both directions.
#include "Common/Domain/RecordingRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class RecordMarkXML : public ListItemXml<KvDOMAIN::RecordMark> {
public:
    void BuildDocument();
    bool ReadDocument();
};
