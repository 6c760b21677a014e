/*
 * Ties the message record to its root name and declaration form, which CmdXml can take from the
 * class passed to it.
 */
#pragma once
// A free text message.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/NotificationCmds.h"

class CommonMsgNotifyCmdXML : public CmdXml<CommonMsgNotifyCmdXML, CommonMsgNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
