#pragma once
// The notice that synchronises which decoding strategy is running.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/DecStrategyTourCmds.h"

class DecoderStrategyIsRunningNotifyCmdXML
    : public CmdXml<DecoderStrategyIsRunningNotifyCmdXML, DecoderStrategyIsRunningNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
