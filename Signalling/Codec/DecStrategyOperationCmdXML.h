#pragma once
// Adding a decoding strategy by its identifier, or deleting one.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyOperationCmds.h"

class DecStrategyOperationCmdXML
    : public CmdXml<DecStrategyOperationCmdXML, DecStrategyOperationCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
