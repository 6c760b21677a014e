#pragma once
// The upload of the cameras of a custom group.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/RecordQueryCmds.h"

class CustomGroupCameraOperateCmdXML
    : public CmdXml<CustomGroupCameraOperateCmdXML, CustomGroupCameraOperateCmd> {
public:
    static constexpr const char kRoot[] = "Upload";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
