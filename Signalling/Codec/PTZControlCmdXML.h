#pragma once
// A PTZ command for one camera. A body without "CmdType", "SN", "DeviceID", "PTZCmd",
// "Info" or the "ControlPriority" inside "Info" is refused.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/PTZControlCmd.h"

class PTZControlCmdXML : public CmdXml<PTZControlCmdXML, PTZControlCmd> {
public:
    static constexpr const char kRoot[] = "Control";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    PTZControlCmdXML();

    void BuildDocument();
    bool ReadDocument();
};
