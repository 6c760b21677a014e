#pragma once
// The notice that the level of a live stream changed.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SessionNoticeCmds.h"

class UpdateRTStreamLevelNotifyCmdXML
    : public CmdXml<UpdateRTStreamLevelNotifyCmdXML, UpdateRTStreamLevelNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
