#pragma once
// The address of a platform service, in its "Info" element.
#include "Signalling/Codec/CmdXml.h"
#include "Signalling/Codec/QueryServiceCmds.h"

class ServiceImplAddrInfoResponseCmdXML
    : public CmdXml<ServiceImplAddrInfoResponseCmdXML, ServiceImplAddrInfoResponseCmd> {
public:
    static constexpr const char kRoot[] = "Response";
    static constexpr XmlDeclaration kDeclaration = XmlDeclaration::kFull;

    void BuildDocument();
    bool ReadDocument();
};
