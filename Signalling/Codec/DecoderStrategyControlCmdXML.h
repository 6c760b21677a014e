/*
 * Binds the control record to the CmdXml base, with "Control" as the root name and the full form
 * of the XML declaration.
 */
#pragma once
// Starting or stopping a decoding strategy.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyTourCmds.h"

class DecoderStrategyControlCmdXML
    : public CmdXml<DecoderStrategyControlCmdXML, DecoderStrategyControlCmd> {
public:
    static constexpr const char kRoot[] = "Control";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
