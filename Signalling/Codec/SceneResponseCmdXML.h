/*
 * Declares the codec for a "Response" body around one SceneResponseCmd, whose entries each group
 * scenes with scene cameras.
 */
#pragma once
// One part of a scene catalogue answer.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/GroupSceneCmds.h"

class SceneResponseCmdXML : public CmdXml<SceneResponseCmdXML, SceneResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
