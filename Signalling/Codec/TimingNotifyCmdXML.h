#pragma once
// The timing notice for a server or a device. It is only ever sent, so it has no reader.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/NotificationCmds.h"

class TimingNotifyCmdXML : public CmdXml<TimingNotifyCmdXML, TimingNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kVersionOnly;

    void BuildDocument();

    // A writer only.
    bool FromXml() = delete;
    void SetXml(const std::string&) = delete;
};
