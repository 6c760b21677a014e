#pragma once
// Locking or releasing a live stream, sent inside its media call.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/QueryServiceCmds.h"

class LockStreamCmdXML : public CmdXml<LockStreamCmdXML, LockStreamCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
