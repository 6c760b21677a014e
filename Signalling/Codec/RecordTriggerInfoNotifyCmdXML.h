/*
 * Declares the codec for a "Notify" body around one RecordTriggerInfoNotifyCmd, whose Info part
 * travels in an item below the root.
 */
#pragma once
// The notice that recording was triggered.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SessionNoticeCmds.h"

class RecordTriggerInfoNotifyCmdXML
    : public CmdXml<RecordTriggerInfoNotifyCmdXML, RecordTriggerInfoNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
