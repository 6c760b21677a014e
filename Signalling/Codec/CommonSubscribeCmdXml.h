#pragma once
// The subscription to GPS information; its SubType comes before the SN.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DeviceNoticeCmds.h"

class CommonSubscribeCmdXml : public CmdXml<CommonSubscribeCmdXml, CommonSubscribeCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();
    bool ReadDocument();
};
