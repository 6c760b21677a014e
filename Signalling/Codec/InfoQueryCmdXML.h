#pragma once
// The one request body of eight catalogue and status queries, told apart by CmdType; a body
// without all four of "CmdType", "SubType", "SN" and "DeviceID" is refused.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/QueryServiceCmds.h"

class InfoQueryCmdXML : public CmdXml<InfoQueryCmdXML, InfoQueryCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    InfoQueryCmdXML();

    void BuildDocument();
    bool ReadDocument();
};
