/*
 * Passes its own type and the record type to the CmdXml base and supplies the root name and
 * declaration form as constants.
 */
#pragma once
// One part of a decoder output channel answer.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/CatalogAnswerCmds.h"

class DecoderOutChannResponseCmdXML
    : public CmdXml<DecoderOutChannResponseCmdXML, DecoderOutChannResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
