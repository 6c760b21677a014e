/*
 * Ties the ForceUserOfflineNotifyCmd record to a body with root "Notify"; the class declares no
 * constructor that would set required elements.
 */
#pragma once
// The notice that forces a user offline.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DeviceNoticeCmds.h"

class ForceUserOfflineNotifyCmdXML
    : public CmdXml<ForceUserOfflineNotifyCmdXML, ForceUserOfflineNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
