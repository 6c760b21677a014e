#pragma once
// The upload of the cameras of a scene.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/RecordQueryCmds.h"

class SceneCameraOperateCmdXML : public CmdXml<SceneCameraOperateCmdXML, SceneCameraOperateCmd> {
public:
    static constexpr const char kRoot[] = "Upload";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
