/*
 * Declares the codec that carries a RecordMarkOperationCmd as an "Upload" body; OperateType inside
 * the record tells upload from deletion.
 */
#pragma once
// The upload and deletion of record marks.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/RecordQueryCmds.h"

class RecordMarkOperationCmdXML : public CmdXml<RecordMarkOperationCmdXML, RecordMarkOperationCmd> {
public:
    static constexpr const char kRoot[] = "Upload";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
