/*
 * Declares the codec for a "Query" body that asks for record marks. Callers move whole records in
 * and out of cmd_ around the build or the read.
 */
#pragma once
// The record-mark query.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/RecordMessageCmds.h"

class RecordMarkQueryCmdXML : public CmdXml<RecordMarkQueryCmdXML, RecordMarkQueryCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    // Every field in, and every field out.
    void SetRecord(const RecordMarkQueryCmd& record) { cmd_ = record; }
    // Replaces the whole of record; nothing the caller had in it before survives.
    void GetRecord(RecordMarkQueryCmd& record) const { record = cmd_; }

    void BuildDocument();
    bool ReadDocument();
};
