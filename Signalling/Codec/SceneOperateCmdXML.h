/*
 * Declares the codec for an "Upload" body around one SceneOperateCmd, built from and read into
 * cmd_.
 */
#pragma once
// The scene upload.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SceneEmergencyCmds.h"

class SceneOperateCmdXML : public CmdXml<SceneOperateCmdXML, SceneOperateCmd> {
public:
    static constexpr const char kRoot[] = "Upload";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
