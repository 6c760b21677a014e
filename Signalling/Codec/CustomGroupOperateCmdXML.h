/*
 * Binds the upload record to the Upload root and the full declaration, which CmdXml can read from
 * its first template argument.
 */
#pragma once
// The custom-group upload.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/GroupSceneCmds.h"

class CustomGroupOperateCmdXML : public CmdXml<CustomGroupOperateCmdXML, CustomGroupOperateCmd> {
public:
    static constexpr const char kRoot[] = "Upload";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
