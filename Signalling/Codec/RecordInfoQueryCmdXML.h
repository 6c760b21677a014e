#pragma once
// The search for the recordings of a camera, with its optional conditions.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/RecordQueryCmds.h"

class RecordInfoQueryCmdXML : public CmdXml<RecordInfoQueryCmdXML, RecordInfoQueryCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
