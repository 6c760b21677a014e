#pragma once
// The stream lock notice inside a media call.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SessionNoticeCmds.h"

class LockStreamNotifyCmdXML : public CmdXml<LockStreamNotifyCmdXML, LockStreamNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
