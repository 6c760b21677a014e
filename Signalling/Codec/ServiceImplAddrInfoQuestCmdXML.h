#pragma once
// The query for the address of a platform service of one type.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/SessionNoticeCmds.h"

class ServiceImplAddrInfoQuestCmdXML
    : public CmdXml<ServiceImplAddrInfoQuestCmdXML, ServiceImplAddrInfoQuestCmd> {
public:
    static constexpr const char kRoot[] = "Query";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
