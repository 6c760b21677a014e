#pragma once
// Adding or deleting one output tour by its identifiers.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/TourPositionSyncCmds.h"

class SpecDecOutTourOperationCmdXML
    : public CmdXml<SpecDecOutTourOperationCmdXML, SpecDecOutTourOperationCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
