#pragma once
// A subscription to the messages of one command type.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SessionNoticeCmds.h"

class MessageSubscribeCmdXML : public CmdXml<MessageSubscribeCmdXML, MessageSubscribeCmd> {
public:
    static constexpr const char kRoot[] = "Subscribe";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
