/*
 * Declares the codec for a "Response" body around one RecordInfoResponseCmd; BuildDocument writes
 * the record held in cmd_, ReadDocument fills it.
 */
#pragma once
// One part of a record-file answer.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/RecordMessageCmds.h"

class RecordInfoResponseCmdXML : public CmdXml<RecordInfoResponseCmdXML, RecordInfoResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
