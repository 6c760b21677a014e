/*
 * Ties the change notice record to the CmdXml base, with "Notify" as the root name and a full XML
 * declaration.
 */
#pragma once
// The notice that strategies changed.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyCatalogCmds.h"

class DecoderStrategyNotifyCmdXML
    : public CmdXml<DecoderStrategyNotifyCmdXML, DecoderStrategyNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
