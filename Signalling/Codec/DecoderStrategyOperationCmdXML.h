#pragma once
// The strategy upload, in the catalogue's layout; a SumNum of 0 sends no list.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyCatalogCmds.h"

class DecoderStrategyOperationCmdXML
    : public CmdXml<DecoderStrategyOperationCmdXML, DecoderStrategyOperationCmd> {
public:
    static constexpr const char kRoot[] = "Upload";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
