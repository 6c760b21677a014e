#pragma once
// One part of a camera or department catalog answer.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/CatalogAnswerCmds.h"

class DeviceDirInfoResponseCmdXML
    : public CmdXml<DeviceDirInfoResponseCmdXML, DeviceDirInfoResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
