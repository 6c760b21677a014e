/*
 * Ties the alarm record to a "Notify" root and declares both conversions, which share the cmd_
 * record of the base.
 */
#pragma once
// The alarm information notice.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DeviceNoticeCmds.h"

class VodAlarmInfoNotifyCmdXML : public CmdXml<VodAlarmInfoNotifyCmdXML, VodAlarmInfoNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
