#pragma once
// The display tours that windows of a wall are running, each as its chain of identifiers.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/TourPositionSyncCmds.h"

class DecoderStrategyRunSynNotifyCmdXML
    : public CmdXml<DecoderStrategyRunSynNotifyCmdXML, DecoderStrategyRunSynNotifyCmd> {
public:
    static constexpr const char kRoot[] = "Notify";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
