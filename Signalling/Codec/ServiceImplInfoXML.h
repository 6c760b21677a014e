#pragma once
// The address and state of one platform service, written into the single "Info" element of
// a service address answer.
#include "Common/Domain/NoticeRecords.h"
#include "Signalling/Codec/ListItemXml.h"

class ServiceImplInfoXML : public ListItemXml<KvDOMAIN::ServiceImplInfo> {
public:
    void BuildDocument();
    bool ReadDocument();
};
