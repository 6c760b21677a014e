/*
 * Declares the codec for a "Response" body around one RecordMarkResponseCmd, with cmd_ as the
 * source when building and the destination when reading.
 */
#pragma once
// One part of a record mark answer.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/CatalogAnswerCmds.h"

class RecordMarkResponseCmdXML : public CmdXml<RecordMarkResponseCmdXML, RecordMarkResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
